/*
 * Exercises the static Log front end, which works on one logger shared by the whole process.
 * Messages are read back through EngineLogCapture, and ScopedConfig adds a config for the length
 * of one test so that its rows don't affect the next. FacadeProbe logs from a named namespace,
 * while the test bodies log from outside it; comparing the two shows that categories follow the
 * calling function.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <thread>

#include "engine/core/Runtime.h"
#include "logging/EngineOutput.h"
#include "logging/Log.h"
#include "logging/LoggerTestSupport.h"

using Vestra::Log;
using Vestra::Severity;
using Vestra::FilteredLogger::CategoryConfig;

namespace {

// Counts how often it is turned into text.
struct Expensive {
    // Shared by all instances and never reset by itself, so a test sets it to 0 before counting.
    static inline std::atomic<int> formatted{0};
};

}  // namespace

// Has to stand outside the anonymous namespace, because it specializes a template of fmt, and
// before the first format call that takes an Expensive.
template <>
struct fmt::formatter<Expensive> : fmt::formatter<std::string_view> {
    auto format(const Expensive&, fmt::format_context& ctx) const {
        ++Expensive::formatted;
        return fmt::formatter<std::string_view>::format("expensive", ctx);
    }
};

namespace Vestra::Checkout {
namespace {
// The Log calls are written inside these methods so that the caller's name begins with
// Vestra.Checkout, which is what the category rows below match on. Calling Log straight from a
// test would miss those rows.
struct FacadeProbe {
    static void Info(std::string_view text) { Log::Info(text); }
    static void InfoFormat(const Expensive& e) { Log::InfoFormat("value {0}", e); }
    static void Builder(int& calls) {
        Log::Info([&] {
            ++calls;
            return std::string("built");
        });
    }
    static bool CanShow(Severity s) { return Log::CanDisplayLog(s); }
};
}  // namespace
}  // namespace Vestra::Checkout

namespace {

// Adds a config to the process's logger for one test.
class ScopedConfig {
public:
    explicit ScopedConfig(std::shared_ptr<LoggerTest::TestConfig> config) : m_Config(std::move(config)) {
        Log::AddConfig(m_Config);
    }
    // Runs too when a failed ASSERT leaves the test early, so the config can't stay behind in the
    // shared logger.
    ~ScopedConfig() { Log::RemoveConfig(m_Config); }
    const LoggerTest::TestConfig& Get() const { return *m_Config; }

private:
    std::shared_ptr<LoggerTest::TestConfig> m_Config;
};

// Sends the config's messages to the engine log and turns the built-in output off. With both
// active, a message refused by a row would still arrive through the built-in output, and an
// accepted one would arrive twice.
std::shared_ptr<LoggerTest::TestConfig> EngineConfigWithRows(std::vector<CategoryConfig> rows) {
    auto config = std::make_shared<LoggerTest::TestConfig>();
    config->categories = std::move(rows);
    config->outputType = std::string(Vestra::FilteredLogger::EngineOutput::TypeName);
    config->disableBuiltIn = true;
    return config;
}

TEST(LoggerFacadeTest, EveryFormReachesTheEngineLogOnceWithItsTextUnchanged) {
    LoggerTest::EngineLogCapture engine;
    Engine::Runtime runtime;
    const Engine::GameObject& context = runtime.CreateGameObject("Context");

    // Not a Format call, so the braces must come through as plain text.
    Log::Info("info {0}");
    Log::Info("info p", 3u);
    Log::Info(std::string("info ctx"), context);
    Log::Info("info p ctx", 3u, context);
    Log::Warning([] { return std::string("warning built"); });
    Log::Warning([] { return std::string("warning built p"); }, 2u);
    Log::Error(std::string_view("error"));
    Log::Error([] { return std::string("error built ctx"); }, context);
    // In the Format calls a priority or context stands before the format string and the values
    // after it: 1 is a value here, while 4u on the next line is a priority.
    Log::InfoFormat("fmt {0}", 1);
    Log::WarningFormat(4u, "fmt {0} {1}", 1, "two");
    Log::ErrorFormat(context, "fmt {0}{1}{2}", 1, 2, 3);
    Log::ErrorFormat(5u, context, "fmt {0}{1}{2}{3}", 1, 2, 3, 4);
    const int a = 7;
    // The array's entries fill the placeholders one by one, so two entries of 7 give "array 77".
    const std::array<Vestra::FilteredLogger::FormatArg, 2> args{a, a};
    Log::InfoFormat("array {0}{1}", args);
    Log::Info("int priority", 3);
    // A literal 0 also converts to a null pointer, so this pins down that a leading 0 is taken as
    // the priority.
    Log::InfoFormat(0, "int priority {0}", 0);

    using L = Engine::LogLevel;
    // Compared as a whole sequence: a lost, doubled or reordered message fails, as does a wrong
    // level.
    const std::vector<std::pair<L, std::string>> expected{
        {L::Info, "info {0}"},     {L::Info, "info p"},           {L::Info, "info ctx"},
        {L::Info, "info p ctx"},   {L::Warning, "warning built"}, {L::Warning, "warning built p"},
        {L::Error, "error"},       {L::Error, "error built ctx"}, {L::Info, "fmt 1"},
        {L::Warning, "fmt 1 two"}, {L::Error, "fmt 123"},         {L::Error, "fmt 1234"},
        {L::Info, "array 77"},          {L::Info, "int priority"},    {L::Info, "int priority 0"},
    };
    EXPECT_EQ(engine.Lines(), expected);
    EXPECT_TRUE(Log::IsCreated());
}

TEST(LoggerFacadeTest, CategoriesComeFromTheCallingFunction) {
    LoggerTest::EngineLogCapture engine;
    // Only callers under Vestra.Checkout are held to Error. The test body lies outside that
    // namespace, so its Info message matches no row and is shown.
    ScopedConfig config(EngineConfigWithRows({{.category = "Vestra.Checkout", .logTypeFilter = Severity::Error}}));

    Vestra::Checkout::FacadeProbe::Info("from checkout");
    Log::Info("from the test");
    EXPECT_EQ(engine.Count("from checkout"), 0u);
    EXPECT_EQ(engine.Count("from the test"), 1u);
    EXPECT_FALSE(Vestra::Checkout::FacadeProbe::CanShow(Severity::Info));
    EXPECT_TRUE(Vestra::Checkout::FacadeProbe::CanShow(Severity::Error));
    EXPECT_TRUE(Log::CanDisplayLog(Severity::Info));
    EXPECT_FALSE(Log::CanDisplayLog(config.Get(), Severity::Warning) &&
                 Vestra::Checkout::FacadeProbe::CanShow(Severity::Warning));
}

TEST(LoggerFacadeTest, RefusedMessagesBuildNoText) {
    LoggerTest::EngineLogCapture engine;
    ScopedConfig config(EngineConfigWithRows({{.category = "Vestra.Checkout", .logTypeFilter = Severity::Error}}));
    int calls = 0;
    Expensive::formatted = 0;
    // The row refuses Info from this caller before the text is needed, so neither the builder nor
    // the formatter may run.
    Vestra::Checkout::FacadeProbe::Builder(calls);
    Vestra::Checkout::FacadeProbe::InfoFormat(Expensive{});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Expensive::formatted.load(), 0);
    EXPECT_TRUE(engine.Lines().empty());

    // The same value logged from outside Vestra.Checkout is accepted, which proves that the
    // counter works and that one output formats it once.
    Log::InfoFormat("value {0}", Expensive{});
    EXPECT_EQ(Expensive::formatted.load(), 1);
    EXPECT_EQ(engine.Count("value expensive"), 1u);
}

TEST(LoggerFacadeTest, MaskKeepsOnlyTheLastFourCharacters) {
    // More than four characters become four stars and the last four, so "12345" gives "****2345".
    // One to four characters give stars only, since keeping four would reveal everything, and
    // empty stays empty. The star count doesn't follow the secret's length. The umlaut row checks
    // that characters are counted, not bytes: its tail takes eight bytes in UTF-8.
    const std::pair<const char*, const char*> cases[] = {
        {"sdk-key-0123456789abcdef", "****cdef"},
        {"12345", "****2345"},
        {"1234", "****"},
        {"ab", "****"},
        {"", ""},
        {"tokenÄÖÜß", "****ÄÖÜß"},
    };
    for (const auto& [secret, masked] : cases) {
        SCOPED_TRACE(secret);
        EXPECT_EQ(Log::Mask(secret), masked);
    }
}

TEST(LoggerFacadeTest, EveryThreadGetsTheSameLogger) {
    // Sized before the threads start, so that each can write its own element without a lock or a
    // reallocation.
    std::vector<const Vestra::FilteredLogger::Logger*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = &Log::Instance(); });
    for (auto& t : threads) t.join();
    for (auto* logger : seen) EXPECT_EQ(logger, &Log::Instance());
}

}  // namespace
