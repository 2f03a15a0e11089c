/*
 * Follows a request for the advertising identifier from the call to the answer. The caller fetches
 * an instance handle through the bridge, names a listener object on it and sends the request; the
 * answer returns in a later frame as JSON text in a message to that object. Frames are stepped by
 * hand to see when it arrives, and the listener, the request count and the journal are then
 * compared. Further tests cover an identifier that survives a restart, an answer from a worker
 * thread, and settings with bad values.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "engine/services/PlatformBridge.h"
#include "fixtures/LogCapture.h"
#include "fixtures/StepUntil.h"
#include "fixtures/TempDir.h"
#include "fixtures/TestEngine.h"
#include "platform/NativeAdvertisements.h"
#include "platform/PlatformSettings.h"

namespace {

using Platform::AdvertisingIdSettings;
using Platform::NativeAdvertisements;

// The named object the answers are sent to.
class Listener : public Engine::Component {
public:
    void Awake() override {
        // Parsing on arrival means that text which is not valid JSON fails here and is not stored.
        RegisterMessage(NativeAdvertisements::ANSWER_METHOD,
                        [this](const std::string& a) { answers.push_back(nlohmann::json::parse(a)); });
    }
    std::vector<nlohmann::json> answers;
};

class AdvertisementsWorld {
public:
    // The caller owns the directory, so two worlds can be built on it one after the other, even
    // with different seeds.
    explicit AdvertisementsWorld(const Fixtures::TempDir& data, AdvertisingIdSettings settings = {}, uint64_t seed = 1) {
        Engine::RuntimeSettings s = Fixtures::WorldSettings();
        s.platformBridge = true;
        runtime = Fixtures::BuildRuntime({.seed = seed, .dataDirectory = data.Path()}, s);
        runtime->AddSystem<Engine::EventJournal>(*runtime);
        standIn = &runtime->AddSystem<NativeAdvertisements>(*runtime, settings);
        // Request registers the listener under this same name.
        listener = &runtime->CreateGameObject("AdListener").AddComponent<Listener>();
    }
    // getInstance, setEngineProxyListener, determineAdvertisingInfo, as the consent module calls them.
    void Request() {
        auto* bridge = runtime->GetSystem<Engine::PlatformBridge>();
        // A missing answer becomes "0", which the next check rejects, since a valid handle is
        // positive.
        const int handle = std::stoi(bridge->CallStatic(NativeAdvertisements::CLASS_NAME, "getInstance").value_or("0"));
        // A failed ASSERT leaves only this method, not the test that called it; the caller's own
        // checks still run.
        ASSERT_GT(handle, 0);
        // Asking again must give the same handle, not a second instance.
        EXPECT_EQ(bridge->CallStatic(NativeAdvertisements::CLASS_NAME, "getInstance"), std::to_string(handle));
        // The listener is named before the request goes out, so that the answer has somewhere to
        // go.
        bridge->CallInstance(handle, "setEngineProxyListener", {"AdListener"});
        bridge->CallInstance(handle, "determineAdvertisingInfo");
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) runtime->Step();
    }

    std::unique_ptr<Engine::Runtime> runtime;
    // Both pointers refer to objects held by the runtime and are valid only as long as it is.
    NativeAdvertisements* standIn = nullptr;
    Listener* listener = nullptr;
};

TEST(NativeAdvertisements, AnswersTheListenerAsConfigured) {
    struct Case {
        const char* what;
        AdvertisingIdSettings settings;
        int framesBefore;  // frames in which no answer may have come yet
        bool answered;
        bool limited;
        std::string error;
    };
    // Half a second is 30 frames, so the delayed case must stay silent for 29 and answer within
    // the next 5. The "never" case stays silent for 120 + 5.
    const Case cases[] = {
        {"at once", {}, 0, true, false, ""},
        {"limited tracking", {.limitAdTracking = true}, 0, true, true, ""},
        {"after half a second", {.delaySeconds = 0.5}, 29, true, false, ""},
        {"an error", {.error = "no service"}, 0, true, false, "no service"},
        {"never", {.never = true}, 120, false, false, ""},
    };
    for (const Case& c : cases) {
        Fixtures::TempDir data("advertisements");
        AdvertisementsWorld world(data, c.settings);
        world.Request();
        world.Step(c.framesBefore);
        // Checked even when no frame has been stepped: an answer without delay still does not
        // arrive inside the request call itself.
        EXPECT_TRUE(world.listener->answers.empty()) << c.what;
        world.Step(5);
        ASSERT_EQ(world.listener->answers.size(), c.answered ? 1u : 0u) << c.what;
        // The request is counted even when no answer ever comes.
        EXPECT_EQ(world.standIn->RequestCount(), 1u) << c.what;
        if (!c.answered) continue;
        const nlohmann::json& answer = world.listener->answers[0];
        EXPECT_EQ(answer["isLimitTrackingEnabled"], c.limited) << c.what;
        EXPECT_EQ(answer["errorMessage"], c.error) << c.what;
        // An error leaves the identifier empty, limited tracking gives the fixed LIMITED_ID, and
        // otherwise it is the installation's own.
        const std::string expectedId = !c.error.empty() ? std::string()
                                       : c.limited      ? std::string(NativeAdvertisements::LIMITED_ID)
                                                        : world.standIn->AdvertisingId();
        EXPECT_EQ(answer["adId"], expectedId) << c.what;
        auto* journal = world.runtime->GetSystem<Engine::EventJournal>();
        EXPECT_EQ(journal->Count("advertising_id_request"), 1) << c.what;
        EXPECT_EQ(journal->Count("advertising_id_answer"), 1) << c.what;
        for (const auto& entry : journal->Entries()) {
            if (entry["event"] == "advertising_id_answer" && !expectedId.empty()) {
                // The journal shows only the tail. An identifier has 36 characters, so substr(32)
                // leaves the last four after the asterisks.
                EXPECT_EQ(entry["adId"], "****" + expectedId.substr(32)) << c.what;
            }
        }
    }
}

TEST(NativeAdvertisements, TheIdentifierIsKeptPerInstallation) {
    Fixtures::TempDir data("advertisements");
    std::string first;
    {
        // The inner scope ends the first world before the second opens the same directory, so the
        // identifier can only come from what was kept there.
        AdvertisementsWorld world(data, {}, 1);
        first = world.standIn->AdvertisingId();
    }
    // 36 characters with a dash at index 8 fit the usual 8-4-4-4-12 text form of a UUID.
    ASSERT_EQ(first.size(), 36u);
    EXPECT_EQ(first[8], '-');
    AdvertisementsWorld again(data, {}, 99);  // another seed, the same installation
    EXPECT_EQ(again.standIn->AdvertisingId(), first);
}

TEST(NativeAdvertisements, AnAnswerFromTheWorkerThreadArrivesOnTheMainThread) {
    Fixtures::TempDir data("advertisements");
    AdvertisementsWorld world(data, {.workerThread = true});
    world.Request();
    // A worker thread is not tied to the frame count, so frames are stepped until the answer shows
    // up, up to a limit, instead of for a fixed number.
    Fixtures::StepUntil(*world.runtime, [&] { return !world.listener->answers.empty(); }, 5);
    ASSERT_EQ(world.listener->answers.size(), 1u);
    EXPECT_EQ(world.listener->answers[0]["adId"], world.standIn->AdvertisingId());
}

TEST(NativeAdvertisements, SettingsReadFromTheirSectionsWithDefaultsForBadValues) {
    struct Case {
        const char* layer;
        // Part of the expected warning: the full path of the key and the value that was refused.
        const char* warned;  // nullptr: none
    };
    const Case cases[] = {
        {R"({"consent": {"answer": "denied"}, "advertisingId": {"limitAdTracking": true, "delaySeconds": 2,
            "error": "x", "never": true, "workerThread": true}})", nullptr},
        {R"({"consent": {"answer": "maybe"}})", "'consent.answer' is \"maybe\""},
        {R"({"advertisingId": {"delaySeconds": -1}})", "'advertisingId.delaySeconds' is -1"},
        {R"({"advertisingId": {"never": "yes"}})", "'advertisingId.never' is \"yes\""},
        {R"({"advertisingId": {"error": 3}})", "'advertisingId.error' is 3"},
    };
    for (const Case& c : cases) {
        Fixtures::LogCapture log;
        Platform::PlatformSettings settings;
        settings.Apply(nlohmann::json::parse(c.layer), "layer");
        // The one valid layer sets every field to something other than its default, so a field
        // that was not read would show here.
        if (!c.warned) {
            EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u) << log.All();
            EXPECT_EQ(settings.consent.answer, Platform::ConsentPromptSettings::Answer::Denied);
            EXPECT_TRUE(settings.advertisingId.limitAdTracking && settings.advertisingId.never &&
                        settings.advertisingId.workerThread);
            EXPECT_EQ(settings.advertisingId.delaySeconds, 2);
            EXPECT_EQ(settings.advertisingId.error, "x");
            continue;
        }
        // The warning must both name the bad value and say that the default takes its place.
        EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, {c.warned, "its default is used"})) << log.All();
        // Each bad layer sets a single key, so the fields checked here must all be at their
        // defaults, whichever one was refused. For consent the default is no answer at all, not
        // one of the answers.
        EXPECT_FALSE(settings.consent.answer.has_value());
        EXPECT_EQ(settings.advertisingId.delaySeconds, 0);
        EXPECT_FALSE(settings.advertisingId.never);
        EXPECT_EQ(settings.advertisingId.error, "");
    }
}

}  // namespace
