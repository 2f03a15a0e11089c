/*
 * Tests how Logger decides which outputs get a message and how its list of configs changes. A
 * message passes the config's type filter first and then the most specific category row that
 * matches its caller; the probe types supply callers with known names. The fixture registers a
 * capturing output and also captures the engine log, so tests can tell a config's output from the
 * built-in one. Later tests cover adding, removing and swapping configs, loaders, lazy message
 * builders and logging from several threads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <source_location>
#include <thread>

#include "engine/core/Runtime.h"
#include "logging/EngineOutput.h"
#include "logging/Logger.h"
#include "logging/LoggerTestSupport.h"

using LoggerTest::CaptureOutput;
using LoggerTest::TestConfig;
using Vestra::Severity;
using Vestra::FilteredLogger::CategoryConfig;
using Vestra::FilteredLogger::Logger;
using Vestra::FilteredLogger::LoggerTypes;
using Vestra::FilteredLogger::MessageCategories;

// Callers in namespaces and classes, as the publisher modules log.
namespace Vestra::Privacy {
namespace {
struct ConsentProbe {
    static void Emit(Logger& l, Severity s, uint32_t p) {
        l.Log(s, p, "consent", MessageCategories(std::source_location::current()));
    }
};
struct PolicyProbe {
    static void Emit(Logger& l, Severity s, uint32_t p) {
        l.Log(s, p, "policy", MessageCategories(std::source_location::current()));
    }
};
}  // namespace
}  // namespace Vestra::Privacy
namespace Vestra::Ads {
namespace {
struct BannerProbe {
    static void Emit(Logger& l, Severity s, uint32_t p) {
        l.Log(s, p, "banner", MessageCategories(std::source_location::current()));
    }
};
// Has no row of its own in the table test, so the Vestra.Ads row decides for it, unlike for
// BannerProbe.
struct RewardProbe {
    static void Emit(Logger& l, Severity s, uint32_t p) {
        l.Log(s, p, "reward", MessageCategories(std::source_location::current()));
    }
};
}  // namespace
}  // namespace Vestra::Ads
namespace Vestra::Other {
namespace {
struct OtherProbe {
    static void Emit(Logger& l, Severity s, uint32_t p) {
        l.Log(s, p, "other", MessageCategories(std::source_location::current()));
    }
};
}  // namespace
}  // namespace Vestra::Other
namespace {
// The anonymous namespace adds no part to the name, so the first category is UnscopedProbe itself.
struct UnscopedProbe {
    static void Emit(Logger& l, Severity s, uint32_t p) {
        l.Log(s, p, "unscoped", MessageCategories(std::source_location::current()));
    }
};
}  // namespace

namespace {

class LoggerFilterTest : public ::testing::Test {
protected:
    // Keeps a share of each output the logger creates, so tests can read what it received. The
    // factory captures the fixture, which outlives the loggers because they are locals of the test
    // bodies.
    LoggerFilterTest() {
        m_Types.RegisterOutput(CaptureOutput::TypeName, [this] {
            auto output = std::make_shared<CaptureOutput>();
            m_Outputs.push_back(output);
            return output;
        });
    }

    // Without rows only the type filter can refuse a message. With disableBuiltIn set, the
    // built-in engine output is gone for as long as the config is in the logger.
    std::shared_ptr<TestConfig> Config(std::optional<std::vector<CategoryConfig>> rows = std::nullopt,
                                       bool disableBuiltIn = false) {
        auto config = std::make_shared<TestConfig>();
        config->categories = std::move(rows);
        config->disableBuiltIn = disableBuiltIn;
        return config;
    }

    LoggerTest::EngineLogCapture m_Engine;
    LoggerTypes m_Types;
    std::vector<std::shared_ptr<CaptureOutput>> m_Outputs;
};

TEST_F(LoggerFilterTest, TheMostSpecificMatchingRowDecidesBySeverityAndPriority) {
    Logger logger(m_Types);
    logger.SetAutogenerateCategories(true);
    // One row decides alone; rows are not combined. BannerProbe::Emit matches both Vestra.Ads and
    // its own method row, and the longer one wins, so a Warning of priority 0 is shown although
    // Vestra.Ads asks for at least 5.
    auto config = Config(
        std::vector<CategoryConfig>{
            {.category = "Vestra.Privacy", .logTypeFilter = Severity::Error},
            {.category = "Vestra.Privacy.ConsentProbe"},
            {.category = "Vestra.Ads", .minimumPriority = 5},
            {.category = "Vestra.Ads.BannerProbe.Emit", .logTypeFilter = Severity::Warning},
            {.category = "UnscopedProbe", .logTypeFilter = Severity::Error},
        },
        true);
    logger.AddConfig(config);
    // An ASSERT, because the next line indexes the vector.
    ASSERT_EQ(m_Outputs.size(), 1u);
    auto& capture = *m_Outputs[0];

    using Emitter = void (*)(Logger&, Severity, uint32_t);
    struct Case {
        const char* name;
        Emitter emit;
        Severity severity;
        uint32_t priority;
        bool shown;
    };
    // The minimum is inclusive: 4 is refused and 5 is shown under a minimum of 5. It holds for
    // Error as well, so a high severity doesn't make up for a low priority. A caller that matches
    // no row is let through.
    const Case cases[] = {
        {"a class row beats its namespace row", &Vestra::Privacy::ConsentProbe::Emit, Severity::Info, 0, true},
        {"namespace row: Info refused", &Vestra::Privacy::PolicyProbe::Emit, Severity::Info, 0, false},
        {"namespace row: Warning refused", &Vestra::Privacy::PolicyProbe::Emit, Severity::Warning, 0, false},
        {"namespace row: Error shown", &Vestra::Privacy::PolicyProbe::Emit, Severity::Error, 0, true},
        {"method row: Info refused", &Vestra::Ads::BannerProbe::Emit, Severity::Info, 9, false},
        {"method row beats the priority row", &Vestra::Ads::BannerProbe::Emit, Severity::Warning, 0, true},
        {"priority 4 under minimum 5", &Vestra::Ads::RewardProbe::Emit, Severity::Info, 4, false},
        {"priority 5 at minimum 5", &Vestra::Ads::RewardProbe::Emit, Severity::Info, 5, true},
        {"priority 4 refused for Error too", &Vestra::Ads::RewardProbe::Emit, Severity::Error, 4, false},
        {"no matching row", &Vestra::Other::OtherProbe::Emit, Severity::Info, 0, true},
        {"type without namespace: Info refused", &UnscopedProbe::Emit, Severity::Info, 0, false},
        {"type without namespace: Error shown", &UnscopedProbe::Emit, Severity::Error, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The output is shared by all cases, so it is emptied to count just this case's message.
        capture.Clear();
        c.emit(logger, c.severity, c.priority);
        EXPECT_EQ(capture.Lines().size(), c.shown ? 1u : 0u);
    }
    EXPECT_TRUE(m_Engine.Lines().empty()) << "the built-in output is disabled by the config";
}

TEST_F(LoggerFilterTest, TheTypeFilterComesBeforeRowsAndWithoutAutogenerationRowsDoNotApply) {
    Logger logger(m_Types);
    auto config =
        Config(std::vector<CategoryConfig>{{.category = "Vestra.Privacy", .logTypeFilter = Severity::Error}}, true);
    // The filter is a set of severities, so Info is refused here whatever the rows say.
    config->typeFilter = Severity::Warning | Severity::Error;
    logger.AddConfig(config);
    auto& capture = *m_Outputs[0];

    // With autogeneration off the caller's name yields no categories, so the Error row can't
    // match. Warning passes the type filter and Info doesn't, which leaves one "policy".
    logger.SetAutogenerateCategories(false);
    Vestra::Privacy::PolicyProbe::Emit(logger, Severity::Warning, 0);
    Vestra::Privacy::PolicyProbe::Emit(logger, Severity::Info, 0);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"policy"}) << "no categories: only the type filter applies";

    capture.Clear();
    // Now the same Warning passes the type filter but meets the Vestra.Privacy row, which accepts
    // only Error.
    logger.SetAutogenerateCategories(true);
    Vestra::Privacy::PolicyProbe::Emit(logger, Severity::Warning, 0);
    EXPECT_TRUE(capture.Lines().empty());

    // Categories given as a list are matched against the rows just like those taken from a caller.
    MessageCategories given(std::vector<std::string>{"Vestra.Privacy"});
    EXPECT_FALSE(logger.CanDisplayLog(*config, 0, Severity::Warning, given));
    EXPECT_TRUE(logger.CanDisplayLog(*config, 0, Severity::Error, given));
    EXPECT_TRUE(logger.CanDisplayLog(TestConfig{}, 0, Severity::Info, given))
        << "a config never added lets all through";
}

TEST_F(LoggerFilterTest, WithoutConfigurationsEverythingReachesTheEngineLogOnceUnchanged) {
    Logger logger(m_Types);
    logger.LoadConfigurations();
    EXPECT_TRUE(logger.AutogenerateCategories()) << "no loader at all";
    // Null doesn't mean that output is off: the three messages below still reach the engine log.
    EXPECT_EQ(logger.DefaultOutputConfiguration(), nullptr);
    MessageCategories none;
    EXPECT_TRUE(logger.CanDisplayLog(0, Severity::Info, none)) << "no default configuration yet: yes";

    logger.Log(Severity::Info, 0, "plain {0} text", MessageCategories(std::source_location::current()));
    logger.Log(Severity::Warning, 0, "a warning", MessageCategories(std::source_location::current()));
    logger.Log(Severity::Error, 0, "an error", MessageCategories(std::source_location::current()));
    const auto lines = m_Engine.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::make_pair(Engine::LogLevel::Info, std::string("plain {0} text")));
    EXPECT_EQ(lines[1], std::make_pair(Engine::LogLevel::Warning, std::string("a warning")));
    EXPECT_EQ(lines[2], std::make_pair(Engine::LogLevel::Error, std::string("an error")));
}

TEST_F(LoggerFilterTest, ADisablingConfigReplacesTheBuiltInOutputUntilItIsRemoved) {
    Logger logger(m_Types);
    // Kept to check later that the same built-in entry comes back, not a new one.
    const auto builtIn = logger.BuiltInOutputConfiguration();
    auto plain = Config();
    auto replacing = Config(std::nullopt, true);

    logger.AddConfig(plain);
    // A config that leaves the built-in output on is added beside it and doesn't become the
    // default.
    EXPECT_EQ(logger.DefaultOutputConfiguration(), builtIn);
    logger.AddConfig(replacing);
    auto list = logger.OutputConfigurations();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->config, plain);
    EXPECT_EQ(list[1]->config, replacing);
    // The disabling config takes over as default, and the built-in entry has left the list.
    EXPECT_EQ(logger.DefaultOutputConfiguration(), list[1]);
    EXPECT_EQ(list[0]->output, list[1]->output) << "one output instance per output type";

    logger.Log(Severity::Info, 0, "to the capture only", MessageCategories{});
    EXPECT_TRUE(m_Engine.Lines().empty());
    EXPECT_EQ(m_Outputs[0]->Lines().size(), 2u) << "both entries accept and share the instance";

    // Removing the config that disabled the built-in output restores it, but behind plain rather
    // than at its old place in front.
    logger.RemoveConfig(replacing);
    list = logger.OutputConfigurations();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->config, plain);
    EXPECT_EQ(list[1], builtIn) << "the built-in output comes back at the end";
    EXPECT_EQ(logger.DefaultOutputConfiguration(), builtIn);

    logger.RemoveConfig(replacing);  // not present any more: nothing changes
    EXPECT_EQ(logger.OutputConfigurations().size(), 2u);
}

TEST_F(LoggerFilterTest, AddingTheSameConfigTwiceWarnsAndChangesNothing) {
    Logger logger(m_Types);
    auto config = Config();
    logger.AddConfig(config);
    logger.AddConfig(config);
    // The built-in entry and one entry for the config; the second add left no trace but the
    // warning.
    EXPECT_EQ(logger.OutputConfigurations().size(), 2u);
    EXPECT_EQ(m_Engine.Count("You are trying to load already loaded config."), 1u);
}

TEST_F(LoggerFilterTest, RepeatedCategoriesAreReportedOnceAndTheFirstSortedRowIsKept) {
    Logger logger(m_Types);
    // Rows are sorted with the most specific first, and rows of equal category keep their order
    // from the config. Of the three Vestra.Privacy rows the first, with Error, therefore survives.
    // Two rows are dropped, but the category is named once in the warning.
    auto config = Config(std::vector<CategoryConfig>{
        {.category = "Vestra"},
        {.category = "Vestra.Privacy", .logTypeFilter = Severity::Error},
        {.category = "Vestra.Privacy", .logTypeFilter = Severity::Info},
        {.category = "Vestra.Privacy.Deep.Row"},
        {.category = "Vestra.Privacy"},
    });
    logger.AddConfig(config);
    // New configs go to the end of the list, so the last entry is the one just added.
    const auto entry = logger.OutputConfigurations().back();
    std::vector<std::string> order;
    for (const auto& row : entry->sortedCategories) order.push_back(row.category);
    EXPECT_EQ(order, (std::vector<std::string>{"Vestra.Privacy.Deep.Row", "Vestra.Privacy", "Vestra"}));
    EXPECT_EQ(entry->sortedCategories[1].logTypeFilter, Severity::Error);

    // The full text is compared, so rewording the warning in the logger means changing it here
    // too.
    const std::string expected =
        "Output config '" + config->TypeName() +
        "' contains duplicate categories:\nVestra.Privacy\nFirst found category will be used and "
        "duplicates will be removed. Remove duplicates from config to get rid of this warning.";
    EXPECT_EQ(m_Engine.Count(expected), 1u);
    EXPECT_EQ(config->TypeName(), "LoggerTest.TestConfig");
}

TEST_F(LoggerFilterTest, BuildersRunOnlyForAcceptingOutputs) {
    Logger logger(m_Types);
    // The built-in output is turned off so that it can't run the builder too and disturb the
    // count.
    auto config = Config(std::nullopt, true);
    config->typeFilter = Severity::Error;
    logger.AddConfig(config);

    int calls = 0;
    auto builder = [&] {
        ++calls;
        return std::string("built");
    };
    logger.Log(Severity::Info, 0, builder, MessageCategories{});
    EXPECT_EQ(calls, 0) << "every output refuses Info";
    logger.Log(Severity::Error, 0, builder, MessageCategories{});
    EXPECT_EQ(calls, 1);

    logger.AddConfig(Config());  // a second accepting output: the builder runs once for each
    logger.Log(Severity::Error, 0, builder, MessageCategories{});
    EXPECT_EQ(calls, 3);
    // Both configs share one output instance, so it holds the text of the first Error message and
    // two copies from the second: 1 + 2 = 3.
    EXPECT_EQ(m_Outputs[0]->Texts(), (std::vector<std::string>{"built", "built", "built"}));
}

TEST_F(LoggerFilterTest, AContextReachesTheOutputAndTheEngineTextStaysUnchanged) {
    Engine::Runtime runtime;
    Engine::GameObject& object = runtime.CreateGameObject("Context");
    Logger logger(m_Types);
    // The built-in output stays on, so the message arrives both in the capture, with its context
    // and priority, and in the engine log as bare text.
    logger.AddConfig(Config());
    logger.Log(Severity::Warning, 7, "with context", MessageCategories{}, &object);
    const auto lines = m_Outputs[0]->Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].withContext);
    EXPECT_EQ(lines[0].priority, 7u);
    EXPECT_EQ(m_Engine.Count("with context"), 1u);
}

TEST_F(LoggerFilterTest, AConfigNamingAnUnknownOutputTypeIsRefusedWithAnError) {
    Logger logger(m_Types);
    auto config = Config();
    config->outputType = "Nowhere.Output";
    logger.AddConfig(config);
    // Only the built-in entry is left: a refused config is reported but never enters the list.
    EXPECT_EQ(logger.OutputConfigurations().size(), 1u);
    EXPECT_EQ(m_Engine.CountContaining("'Nowhere.Output', which is not a registered logger output"), 1u);
}

// A loader whose configuration can be swapped, as a configurator does on a change.
class SwappingLoader : public Vestra::FilteredLogger::ILoggerOutputConfigLoader {
public:
    SwappingLoader(ConfigPtr config, bool autogenerate) : m_Config(std::move(config)), m_Autogenerate(autogenerate) {}
    bool AutogenerateCategories() const override { return m_Autogenerate; }
    ConfigPtr Load() override { return m_Config; }
    void Swap(ConfigPtr next, bool autogenerate) {
        // Both fields hold their new values before the event fires, so a handler that asks the
        // loader again sees the new state. The old config goes along as the second argument so
        // that the logger knows which entry to remove.
        auto old = std::exchange(m_Config, next);
        m_Autogenerate = autogenerate;
        LoggerOutputConfigChangedFrom.Invoke(next, old);
    }

private:
    ConfigPtr m_Config;
    bool m_Autogenerate;
};

TEST_F(LoggerFilterTest, LoadersGiveConfigsAndTheirChangesSwapThem) {
    auto first = Config(std::nullopt, true);
    std::shared_ptr<SwappingLoader> loader;
    // Keeps a share of the loader, since the test has to call Swap on it later.
    m_Types.RegisterLoader("B.Giving", [&] { return loader = std::make_shared<SwappingLoader>(first, false); });
    // Gives no config but wants autogeneration. While loading, its flag is ignored and B.Giving's
    // false decides; after a swap it counts, and the result turns true.
    m_Types.RegisterLoader("A.Empty", [] { return std::make_shared<SwappingLoader>(nullptr, true); });
    // A factory that throws must cost only its own loader: the error is logged and the config from
    // B.Giving is still added.
    m_Types.RegisterLoader("C.Broken",
                           []() -> std::shared_ptr<SwappingLoader> { throw std::runtime_error("no file"); });

    Logger logger(m_Types);
    logger.LoadConfigurations();
    EXPECT_FALSE(logger.AutogenerateCategories()) << "only loaders that gave a config count";
    EXPECT_EQ(m_Engine.CountContaining("'C.Broken' could not be created: no file"), 1u);
    // A single entry, because the first config disables the built-in output.
    ASSERT_EQ(logger.OutputConfigurations().size(), 1u);
    EXPECT_EQ(logger.OutputConfigurations()[0]->config, first);

    auto second = Config();
    // The new config leaves the built-in output on. The old one is removed first, which brings the
    // built-in entry back, and then the new one is added behind it.
    loader->Swap(second, false);
    auto list = logger.OutputConfigurations();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], logger.BuiltInOutputConfiguration());
    EXPECT_EQ(list[1]->config, second);
    EXPECT_TRUE(logger.AutogenerateCategories()) << "after a change: any loader's flag";
}

TEST_F(LoggerFilterTest, LoggingFromManyThreadsWhileConfigsChangeIsSafe) {
    Logger logger(m_Types);
    logger.SetAutogenerateCategories(true);
    auto rows = std::vector<CategoryConfig>{{.category = "Vestra.Privacy", .logTypeFilter = Severity::Error}};
    // Counts the writers still at work, so that the main thread keeps changing configs for as long
    // as messages are being logged.
    std::atomic<int> running{4};
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                // Odd rounds log an Error that the row accepts and even rounds an Info that it
                // refuses, so both paths run against the changing list.
                Vestra::Privacy::PolicyProbe::Emit(logger, i % 2 ? Severity::Error : Severity::Info, 0);
                Vestra::Other::OtherProbe::Emit(logger, Severity::Info, 0);
            }
            --running;
        });
    }
    // Goes on until the writers are done, and for at least 50 rounds if they finish early. Every
    // second config disables the built-in output, so that entry keeps leaving and returning as
    // well.
    for (int i = 0; running.load() > 0 || i < 50; ++i) {
        auto config = Config(rows, i % 2 == 0);
        logger.AddConfig(config);
        logger.RemoveConfig(config);
    }
    // The writers use the local logger, so they must end before it is destroyed.
    for (auto& w : writers) w.join();
    // Each round removes the config it added, so just the original built-in entry may remain.
    ASSERT_EQ(logger.OutputConfigurations().size(), 1u);
    EXPECT_EQ(logger.OutputConfigurations()[0], logger.BuiltInOutputConfiguration());
}

}  // namespace
