/*
 * Follows the app instance id and the installation token from a request to its answer, between
 * FirebaseBinding and FirebaseManager on the SDK side and NativeFirebaseAnalytics on the platform
 * side. The fixture builds a runtime holding both ends, and Start must run before a request
 * because it creates the object that receives the answers. Tests then advance the clock and read
 * the outcome from the static getters, the token event, the journal, the log or the id file. The
 * settings that choose between a prompt, a late and a missing answer are checked separately,
 * without a runtime.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/EventJournal.h"
#include "engine/services/PlatformBridge.h"
#include "fixtures/LogCapture.h"
#include "platform/NativeFirebaseAnalytics.h"
#include "platform/PlatformSettings.h"
#include "publisher_sdk/FirebaseBinding.h"
#include "publisher_sdk/FirebaseManager.h"
#include "tests/platform/AnalyticsTestRuntime.h"

using Platform::NativeFirebaseAnalytics;
using Quillon::HyperCasual::FirebaseBinding;

namespace {

// Upper-case digits are turned down: "0aF" with a length of 3 fails on the F. A text of the wrong
// length fails before its characters are looked at.
bool IsHex(const std::string& text, size_t length) {
    return text.size() == length && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The analytics stand-in answering a FirebaseManager; restarts keep the data directory.
class FirebaseManagerTest : public testing::Test {
protected:
    // Called again within a test, this is a restart: the journal pointer, the token list and the
    // subscription are all renewed, so counts taken afterwards belong to the new run alone.
    void Start(Platform::AnalyticsUploadSettings settings = {}) {
        Engine::Runtime& rt = m_Env.Start({.services = false});
        rt.AddSystem<Engine::PlatformBridge>(rt);
        rt.AddSystem<NativeFirebaseAnalytics>(rt, settings);
        m_Journal = &rt.AddSystem<Engine::EventJournal>(rt);
        rt.CreateGameObject(FirebaseManager::OBJECT_NAME).AddComponent<FirebaseManager>();
        m_Tokens.clear();
        m_OnToken = FirebaseManager::FirebaseAuthTokenReceived().Subscribe(
            [this](const std::string& token) { m_Tokens.push_back(token); });
    }
    void RunFor(double seconds) {
        Engine::Runtime& rt = m_Env.Runtime();
        // Unscaled time keeps the loop moving when the time scale is 0. The tiny amount taken off
        // absorbs rounding in the summed frame times, which could otherwise cost one frame too
        // many.
        const double end = rt.GetClock().UnscaledTime() + seconds - 1e-9;
        while (rt.GetClock().UnscaledTime() < end) rt.Step();
    }
    std::filesystem::path IdFile() const { return m_Env.Dir() / NativeFirebaseAnalytics::INSTANCE_ID_FILE; }
    std::string ReadIdFile() const {
        std::ifstream in(IdFile(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Takes the "answer" field of the request entries and skips other events, so a test can
    // compare the whole list and notice a request journalled twice.
    std::vector<std::string> Requests() const {
        std::vector<std::string> answers;
        for (const auto& entry : m_Journal->Entries())
            if (entry.at("event") == "firebase_request") answers.push_back(entry.at("answer"));
        return answers;
    }

    AnalyticsTestRuntime m_Env;
    Engine::EventJournal* m_Journal = nullptr;
    std::vector<std::string> m_Tokens;
    // The handler writes to m_Tokens. Declared after it, the subscription is destroyed first and
    // cannot outlive the vector.
    Engine::Subscription m_OnToken;
};

TEST_F(FirebaseManagerTest, TheIdAndTheTokenArriveNowLaterOrNeverOnRealTime) {
    struct Case {
        const char* name;
        bool token;     // the installation token, else the app instance id
        double delay;   // seconds of real time
        bool never;
        const char* answer;
    };
    // The two "never" rows carry delays of 3 and 0, which shows that the flag wins whatever the
    // delay.
    const Case cases[] = {
        {"id now", false, 0, false, "now"},      {"id later", false, 3, false, "later"},
        {"id never", false, 3, true, "never"},   {"token now", true, 0, false, "now"},
        {"token later", true, 3, false, "later"}, {"token never", true, 0, true, "never"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The conditionals below yield references, so each assignment lands in the one setting the
        // case is about while the other answer keeps its defaults.
        Platform::AnalyticsUploadSettings settings;
        (c.token ? settings.tokenDelaySeconds : settings.instanceIdDelaySeconds) = c.delay;
        (c.token ? settings.tokenNever : settings.instanceIdNever) = c.never;
        Start(settings);
        // Paused game: the delay runs on real time all the same.
        m_Env.Runtime().GetClock().SetTimeScale(0);
        // A missing token reads as an empty string, a missing id as an empty optional; this folds
        // both into one yes or no.
        auto arrived = [&] {
            return c.token ? !FirebaseManager::FirebaseInstallationAuthToken().empty()
                           : FirebaseBinding::GetAppInstanceId().has_value();
        };
        // Also guards the restart: "id later" would fail here if the id obtained by "id now" were
        // still held.
        EXPECT_FALSE(arrived());
        if (c.token)
            FirebaseManager::RequestFirebaseAuthToken();
        else
            FirebaseBinding::RequestAppInstanceId();
        // The journal names the kind of answer as soon as the request is made, before any time has
        // passed.
        EXPECT_EQ(Requests(), std::vector<std::string>{c.answer});
        if (c.delay > 0) {
            // With a delay of 3 this looks at 2.9 s and the next run ends at about 3.1 s, pinning
            // the arrival between the two.
            RunFor(c.delay - 0.1);
            EXPECT_FALSE(arrived()) << "before its delay";
        }
        RunFor(c.never ? 60 : 0.2);
        EXPECT_EQ(arrived(), !c.never);
        EXPECT_EQ(m_Journal->Count("firebase_answer"), c.never ? 0 : 1);
        if (c.token) {
            // An assertion rather than an expectation, because the first element is read below.
            ASSERT_EQ(m_Tokens.size(), c.never ? 0u : 1u);
            if (!c.never) {
                EXPECT_TRUE(IsHex(m_Tokens[0], 64)) << m_Tokens[0];
                EXPECT_EQ(FirebaseManager::FirebaseInstallationAuthToken(), m_Tokens[0]);
            }
        } else if (!c.never) {
            EXPECT_TRUE(IsHex(*FirebaseBinding::GetAppInstanceId(), 32));
            EXPECT_EQ(FirebaseManager::AppInstanceId(), *FirebaseBinding::GetAppInstanceId());
        }
    }
}

TEST_F(FirebaseManagerTest, AnEmptyAnswerIsNotKept) {
    Start();
    Fixtures::LogCapture log;
    auto& manager = *m_Env.Runtime().Find(FirebaseManager::OBJECT_NAME)->GetComponent<FirebaseManager>();
    // The receiving methods are called directly, with no request made. Each of the two empty
    // answers accounts for one of the two warnings counted below.
    manager.AppInstanceIdReceived("");
    manager.FirebaseInstallationAuthTokenReceived("");
    EXPECT_EQ(FirebaseBinding::GetAppInstanceId(), std::nullopt);
    EXPECT_TRUE(m_Tokens.empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2u);
}

// The id is one per installation: kept across restarts, and a file a crash or a stranger left
// behind never becomes the id.
TEST_F(FirebaseManagerTest, TheIdFileIsKeptWhenSoundAndReplacedWhenNot) {
    const std::string kept = "0123456789abcdef0123456789abcdef";
    struct Case {
        const char* name;
        std::optional<std::string> file;  // none: no file
        bool keeps;                       // the file's id is the answer
        bool warns;
    };
    // The text of "not an id" is 32 characters and a newline, just as long as a sound file, so its
    // characters have to be checked and not merely its length. "cut short" holds 10 valid digits
    // and covers the opposite case.
    const Case cases[] = {
        {"no file", std::nullopt, false, false},
        {"a sound id", kept + "\n", true, false},
        {"a sound id without its newline", kept, true, false},
        {"cut short", kept.substr(0, 10), false, true},
        {"not an id", "hello world, this is not hex!!!!\n", false, true},
        {"empty", "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left its id on disk, so the file is removed and replaced before Start,
        // ahead of the request that needs it.
        std::filesystem::remove(IdFile());
        if (c.file) std::ofstream(IdFile(), std::ios::binary) << *c.file;
        std::ofstream(IdFile().string() + ".tmp", std::ios::binary) << "half a write";  // a killed writer's
        // Capturing begins before Start, so a warning counts whether it is raised while starting
        // or while answering.
        Fixtures::LogCapture log;
        Start();
        FirebaseBinding::RequestAppInstanceId();
        m_Env.Runtime().Step();
        ASSERT_TRUE(FirebaseBinding::GetAppInstanceId());
        const std::string id = *FirebaseBinding::GetAppInstanceId();
        EXPECT_TRUE(IsHex(id, 32)) << id;
        if (c.keeps) {
            EXPECT_EQ(id, kept);
        }
        // Only the first 32 characters are compared, since the file may or may not end in a
        // newline.
        EXPECT_EQ(ReadIdFile().substr(0, 32), id);
        EXPECT_FALSE(std::filesystem::exists(IdFile().string() + ".tmp"));
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), c.warns ? 1u : 0u);

        Start();  // the next run answers the same id
        FirebaseBinding::RequestAppInstanceId();
        m_Env.Runtime().Step();
        EXPECT_EQ(FirebaseBinding::GetAppInstanceId(), id);
    }
}

TEST(AnalyticsAnswerSettings, TheShippedDefaultsAnswerAtOnceAndABadValueTakesTheDefault) {
    Fixtures::LogCapture log;
    const auto shipped = Platform::PlatformSettings::Load(std::filesystem::path(SALON_SOURCE_DIR) / "content", {});
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u);
    EXPECT_EQ(shipped.analytics.instanceIdDelaySeconds, 0);
    EXPECT_FALSE(shipped.analytics.instanceIdNever);
    EXPECT_EQ(shipped.analytics.tokenDelaySeconds, 0);
    EXPECT_FALSE(shipped.analytics.tokenNever);

    // Two of the four values are unusable: a text where a flag is due and a negative delay. They
    // end as false and 0, each with a warning quoting the key and the value, while the valid 4 and
    // true beside them are still taken.
    Platform::PlatformSettings settings;
    settings.Apply(nlohmann::json::parse(R"({"analytics": {"instanceIdDelaySeconds": 4, "instanceIdNever": "yes",
                                                           "tokenDelaySeconds": -1, "tokenNever": true}})"),
                   "the run's settings");
    EXPECT_EQ(settings.analytics.instanceIdDelaySeconds, 4);
    EXPECT_FALSE(settings.analytics.instanceIdNever);
    EXPECT_EQ(settings.analytics.tokenDelaySeconds, 0);
    EXPECT_TRUE(settings.analytics.tokenNever);
    EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, {"'analytics.instanceIdNever' is \"yes\""}));
    EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, {"'analytics.tokenDelaySeconds' is -1"}));
}

}  // namespace
