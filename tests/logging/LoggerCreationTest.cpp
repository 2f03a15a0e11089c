/*
 * Checks how LoggerHolder makes its logger on first use: once, even when the first use is nested
 * inside the making or raced by several threads. The holder takes a factory for LoggerTypes, and
 * the loaders registered there run while Get is still working, which is how NestedLoader gets to
 * call Get again.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "logging/LoggerHolder.h"
#include "logging/LoggerTestSupport.h"

using Vestra::Severity;
using Vestra::FilteredLogger::ILoggerOutputConfigLoader;
using Vestra::FilteredLogger::Logger;
using Vestra::FilteredLogger::LoggerHolder;
using Vestra::FilteredLogger::LoggerTypes;
using Vestra::FilteredLogger::MessageCategories;

namespace {

// A loader that logs through the holder while the logger is being made.
class NestedLoader : public ILoggerOutputConfigLoader {
public:
    explicit NestedLoader(LoggerHolder& holder) : m_Holder(holder) {}
    bool AutogenerateCategories() const override { return true; }
    ConfigPtr Load() override {
        // Must be read before the nested Get, to record the state while the outer Get is still
        // running.
        createdWhileLoading = m_Holder.IsCreated();
        // Re-enters Get on the same thread. Waiting for the outer call would hang here, and making
        // a second logger would recurse.
        nested = &m_Holder.Get();
        nested->Log(Severity::Info, 0, "logged while loading", MessageCategories{});
        return nullptr;
    }
    // Starts as true, so the test's EXPECT_FALSE also fails if Load never ran.
    bool createdWhileLoading = true;
    Logger* nested = nullptr;

private:
    LoggerHolder& m_Holder;
};

TEST(LoggerCreationTest, ANestedFirstUseGetsTheLoggerBeingMade) {
    LoggerTest::EngineLogCapture engine;
    std::shared_ptr<NestedLoader> loader;
    // The factory needs the holder's address before the holder exists, so it captures this
    // pointer, which has to be set before the first Get.
    LoggerHolder* self = nullptr;
    LoggerHolder holder([&] {
        LoggerTypes types;
        types.RegisterLoader("Nested", [&] { return loader = std::make_shared<NestedLoader>(*self); });
        return types;
    });
    self = &holder;
    EXPECT_FALSE(holder.IsCreated());
    Logger& logger = holder.Get();
    EXPECT_TRUE(holder.IsCreated());
    ASSERT_TRUE(loader);
    EXPECT_FALSE(loader->createdWhileLoading);
    EXPECT_EQ(loader->nested, &logger);
    EXPECT_EQ(engine.Count("logged while loading"), 1u);
}

TEST(LoggerCreationTest, ThreadsRacingForTheFirstUseMakeOneLogger) {
    std::atomic<int> made{0};
    LoggerHolder holder([&] {
        ++made;
        return LoggerTypes{};
    });
    // Holds the threads back until all are started, so that their calls to Get overlap.
    std::atomic<bool> go{false};
    std::vector<Logger*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&, i] {
            while (!go.load()) std::this_thread::yield();
            seen[i] = &holder.Get();
        });
    }
    go = true;
    // Each thread writes only its own slot, and the joins make those writes visible to the checks
    // below.
    for (auto& t : threads) t.join();
    EXPECT_EQ(made.load(), 1);
    for (Logger* l : seen) EXPECT_EQ(l, seen[0]);
    EXPECT_TRUE(seen[0]->AutogenerateCategories()) << "no loaders: categories are generated";
}

}  // namespace
