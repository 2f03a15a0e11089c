/*
 * Checks that named timers ignore a repeated start or end, and that they belong to the engine run
 * they were started in. Performance is called statically with no runtime argument, so each test
 * creates a runtime first.
 */
#include <gtest/gtest.h>

#include <regex>

#include "core/Performance.h"
#include "engine/core/Runtime.h"
#include "logging/LoggerTestSupport.h"

using Vestra::Performance;

namespace {

TEST(PerformanceTest, TimersReportOnceAndRepeatsAreIgnored) {
    Engine::Runtime runtime;
    LoggerTest::EngineLogCapture log;
    Performance::StartExecution("load");
    Performance::StartExecution("load");
    EXPECT_EQ(log.Count("The key load already is measured. ignoring"), 1u);
    EXPECT_EQ(Performance::RegisteredExecutionCount(), 1u);

    Performance::EndExecution("load");
    Performance::EndExecution("load");
    EXPECT_EQ(Performance::RegisteredExecutionCount(), 0u);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    // The three lines are the repeated start, the one report and the repeated end. Durations vary,
    // so the pattern accepts any number, including forms such as 3e-05.
    EXPECT_TRUE(std::regex_match(
        lines[1].second,
        std::regex(R"(Execution of load ended\. Measured time: [0-9.e-]+\. Approx: [0-9.e-]+ 60FPS frames)")))
        << lines[1].second;
    EXPECT_EQ(lines[2].second, "The key load already not being currently measured. ignoring");
}

TEST(PerformanceTest, TimersBelongToTheirRun) {
    {
        Engine::Runtime first;
        Performance::StartExecution("load");
        EXPECT_EQ(Performance::RegisteredExecutionCount(), 1u);
    }
    Engine::Runtime second;
    EXPECT_EQ(Performance::RegisteredExecutionCount(), 0u) << "the first run's timer is gone";
}

}  // namespace
