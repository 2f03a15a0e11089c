/*
 * Exercises a bridge on which lambdas stand in for platform classes, registered under a class and
 * method name. Calls go out with string arguments and return an optional string, empty with a
 * warning when nothing matches; instances are reached through integer handles. In the other
 * direction, messages posted from any thread wait until a runtime step delivers them to a named
 * object on the main thread.
 */
#include "engine/services/PlatformBridge.h"

#include <atomic>
#include <thread>

#include "ServicesTestSupport.h"

namespace {

using namespace Engine;

class BridgeTest : public ServicesTest::Fixture {
protected:
    PlatformBridge& bridge = rt.AddSystem<PlatformBridge>(rt);
};

TEST_F(BridgeTest, StaticCallsReachTheirStandInWithTheirArguments) {
    bridge.RegisterStatic("com.salon.Device", "getLocale", [](const PlatformArgs&) { return std::string("en_GB"); });
    bridge.RegisterStatic("com.salon.Device", "join", [](const PlatformArgs& args) { return args.at(0) + args.at(1); });
    EXPECT_EQ(bridge.CallStatic("com.salon.Device", "getLocale"), "en_GB");
    EXPECT_EQ(bridge.CallStatic("com.salon.Device", "join", {"a", "b"}), "ab");
    EXPECT_EQ(LogCount(), 0u);
}

TEST_F(BridgeTest, UnknownCallsWarnNamingTheClassAndMethod) {
    bridge.RegisterStatic("com.salon.Device", "getLocale", [](const PlatformArgs&) { return std::string(); });
    // One case has a known class with an unknown method, the other a known method name on an
    // unknown class, so a match on just one half is not enough.
    const struct {
        const char* className;
        const char* method;
    } cases[] = {{"com.salon.Device", "vibrate"}, {"com.salon.Missing", "getLocale"}};
    for (const auto& c : cases) {
        // Without this the second case could pass on a line left by the first.
        ClearLog();
        EXPECT_EQ(bridge.CallStatic(c.className, c.method), std::nullopt);
        EXPECT_TRUE(Logged(LogLevel::Warning, {std::string(c.className) + "." + c.method})) << c.method;
    }
}

TEST_F(BridgeTest, InstancesKeepTheirOwnStateUntilDestroyed) {
    bridge.RegisterInstanceClass("com.salon.Counter", [](const PlatformArgs& args) {
        // Each creation runs this factory and gets its own counter. The lambda below can't change
        // a value it captured by copy, so it counts through a shared pointer, which also keeps the
        // number alive between calls.
        auto count = std::make_shared<int>(std::stoi(args.at(0)));
        PlatformInstance counter;
        counter.Method("next", [count](const PlatformArgs&) { return std::to_string(++*count); });
        return counter;
    });
    const int a = bridge.CreateInstance("com.salon.Counter", {"0"});
    const int b = bridge.CreateInstance("com.salon.Counter", {"10"});
    EXPECT_NE(a, b);
    EXPECT_EQ(bridge.CallInstance(a, "next"), "1");
    EXPECT_EQ(bridge.CallInstance(a, "next"), "2");
    EXPECT_EQ(bridge.CallInstance(b, "next"), "11");

    EXPECT_EQ(bridge.CallInstance(a, "reset"), std::nullopt);
    EXPECT_TRUE(Logged(LogLevel::Warning, {"com.salon.Counter.reset"}));
    // 0 is the handle for a failed creation.
    EXPECT_EQ(bridge.CreateInstance("com.salon.Nothing"), 0);
    EXPECT_TRUE(Logged(LogLevel::Warning, {"com.salon.Nothing"}));

    bridge.DestroyInstance(a);
    EXPECT_EQ(bridge.CallInstance(a, "next"), std::nullopt);
    // Only b is left, so the failed creation added no instance either.
    EXPECT_EQ(bridge.InstanceCount(), 1u);
}

// Listener stand-ins answer from their own threads; the game hears every answer once, in the
// order each thread sent them, and only on the main thread.
TEST_F(BridgeTest, MessagesFromManyThreadsArriveOnceInOrderOnTheMainThread) {
    constexpr int kThreads = 8, kPerThread = 200;
    // Deliveries are stored and checked after the threads have ended. The vector needs no lock as
    // long as the handler runs on the main thread, which the flag records.
    struct Received {
        int thread, sequence;
        bool onMainThread;
    };
    std::vector<Received> received;
    const auto mainThread = std::this_thread::get_id();
    GameObject& listener = rt.CreateGameObject("PurchaseListener");
    auto& hook = listener.AddComponent<ServicesTest::Hook>();
    hook.RegisterMessage("OnAnswer", [&](const std::string& argument) {
        // An argument such as "3:17" means thread 3, message 17.
        const auto colon = argument.find(':');
        received.push_back({std::stoi(argument.substr(0, colon)), std::stoi(argument.substr(colon + 1)),
                            std::this_thread::get_id() == mainThread});
    });

    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    // The thread number is captured by copy because the loop goes on changing it; everything else
    // is captured by reference and outlives the joins below.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                bridge.SendMessageFromPlatform("PurchaseListener", "OnAnswer",
                                               std::to_string(t) + ":" + std::to_string(i));
            ++finished;
        });
    // Frames run while the threads post, so delivery races with posting.
    for (int frame = 0; frame < 100000 && finished.load() < kThreads; ++frame) rt.Step();
    // Join first, then step once more: a message posted after the last frame of the loop is still
    // queued, and after the joins no new one can arrive.
    for (auto& th : threads) th.join();
    rt.Step();

    // 8 * 200 = 1600 messages. Together with the sequence check below, this total rules out both
    // losses and duplicates.
    ASSERT_EQ(received.size(), static_cast<size_t>(kThreads * kPerThread));
    // Holds the next number expected from each thread. Messages of different threads may mix
    // freely, but within one thread they must run 0, 1, 2 and so on.
    std::vector<int> next(kThreads, 0);
    for (const Received& r : received) {
        EXPECT_TRUE(r.onMainThread);
        ASSERT_EQ(r.sequence, next[r.thread]) << "thread " << r.thread;
        ++next[r.thread];
    }
    EXPECT_EQ(LogCount(), 0u);
}

}  // namespace
