/*
 * Checks how long event subscriptions last: a handler is connected while its token lives, or
 * without a token once detached. The difficult cases change the subscriptions, or destroy the
 * event, while it is being delivered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Event.h"

using namespace Engine;

TEST(Event, SubscriptionEndsWhenTokenDrops) {
    Event<int> e;
    int sum = 0;
    {
        Subscription s = e.Subscribe([&](int v) { sum += v; });
        e.Invoke(2);
    }
    e.Invoke(5);
    EXPECT_EQ(sum, 2);
    EXPECT_FALSE(e.HasSubscribers());
}

TEST(Event, UnsubscribingDuringDeliveryIsSafe) {
    Event<> e;
    std::vector<int> order;
    Subscription a, b, c;
    // The first delivery logs 1, drops b before its turn, then logs 3. The second finds a gone and
    // logs 3 and 4.
    a = e.Subscribe([&] { order.push_back(1); b.Unsubscribe(); a.Unsubscribe(); });
    b = e.Subscribe([&] { order.push_back(2); });
    c = e.Subscribe([&] {
        order.push_back(3);
        e.Subscribe([&] { order.push_back(4); }).Detach();  // hears the next invocation only
    });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(order, (std::vector<int>{1, 3, 3, 4}));
}

TEST(Event, TokenOutlivingTheEventIsSafe) {
    Subscription s;
    {
        auto e = std::make_unique<Event<>>();
        s = e->Subscribe([] {});
        EXPECT_TRUE(s.IsConnected());
    }
    EXPECT_FALSE(s.IsConnected());
    s.Unsubscribe();
}

TEST(Event, PublisherDestroyedDuringItsOwnDelivery) {
    auto e = std::make_unique<Event<>>();
    int calls = 0;
    // Detach is needed because a discarded token would end the subscription at once.
    e->Subscribe([&] { ++calls; e.reset(); }).Detach();
    e->Subscribe([&] { ++calls; }).Detach();
    e->Invoke();
    EXPECT_EQ(calls, 2);  // delivery finishes on its own copy of the handler list
}
