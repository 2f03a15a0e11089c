/*
 * Runs the privacy dialog and the display metrics inside a built runtime and calls them through
 * the platform bridge, by class and method name. A dialog is configured, then shown; its close
 * goes back as a message to a game object with an agreed name, where a small component counts it.
 * The tests follow who closes the dialog, whether game time is held meanwhile, where its links go
 * and how bad calls are reported. The last test follows the display size from the settings to the
 * text the bridge answers.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "engine/services/PlatformBridge.h"
#include "fixtures/LogCapture.h"
#include "fixtures/TempDir.h"
#include "fixtures/TestEngine.h"
#include "platform/AddressOpener.h"
#include "platform/PlatformSettings.h"
#include "platform/PrivacyPopup.h"
#include "platform/WindowManager.h"

namespace {

using Answer = Platform::ConsentPromptSettings::Answer;
using Platform::PrivacyPopup;

// The view's receiver: counts the close messages that reach it.
class CloseReceiver : public Engine::Component {
public:
    // The handler ignores the message's text, so a close counts whatever it carries.
    void Awake() override { RegisterMessage(PrivacyPopup::CLOSE_MESSAGE, [this](const std::string&) { ++closes; }); }
    int closes = 0;
};

// A runtime with the dialog, a recording address opener and the close receiver already in place,
// so that a test can show a dialog at once and read the outcome from the members.
class PopupWorld {
public:
    explicit PopupWorld(Answer answer) {
        Engine::RuntimeSettings settings = Fixtures::WorldSettings();
        // Has to be set before the runtime is built: Show fetches the bridge and uses it without a
        // check.
        settings.platformBridge = true;
        runtime = Fixtures::BuildRuntime({.dataDirectory = data.Path(), .contentDirectory = content.Path()}, settings);
        popup = &runtime->AddSystem<PrivacyPopup>(*runtime, Platform::ConsentPromptSettings{answer});
        // In Record mode the accepted addresses can be read back from Opened().
        opener = &runtime->AddSystem<Platform::AddressOpener>(*runtime, Platform::OpenerSettings{},
                                                               Platform::AddressOpener::Mode::Record);
        receiver = &runtime->CreateGameObject(PrivacyPopup::CLOSE_RECEIVER).AddComponent<CloseReceiver>();
        // Counts each time the dialog is raised, including when Back raises it again with its
        // cancel message.
        shownLink = popup->Shown.Subscribe([this](const PrivacyPopup::Dialog&) { ++shown; });
    }
    // The two calls the privacy-policy view makes.
    void Show(bool pause, std::string privacyAddress = "file:Legal/privacy-policy.html") {
        auto& bridge = *runtime->GetSystem<Engine::PlatformBridge>();
        bridge.CallStatic(PrivacyPopup::CLASS_NAME, PrivacyPopup::CONFIGURE_METHOD, {pause ? "true" : "false"});
        // The call needs exactly eight texts; with any other number it is reported and shows
        // nothing.
        bridge.CallStatic(PrivacyPopup::CLASS_NAME, PrivacyPopup::SHOW_METHOD,
                          {"Title", "Text", "Terms", "Privacy", "Accept", "https://terms.example/tos",
                           std::move(privacyAddress), "Accept first."});
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime->Step();
    }

    // Members go in reverse order of declaration: the subscription and the runtime are destroyed
    // before the folders whose paths the runtime was given. Keep the folders first.
    Fixtures::TempDir data{"popup-data"};
    Fixtures::TempDir content{"popup-content"};
    std::unique_ptr<Engine::Runtime> runtime;
    PrivacyPopup* popup = nullptr;
    Platform::AddressOpener* opener = nullptr;
    CloseReceiver* receiver = nullptr;
    Engine::Subscription shownLink;
    int shown = 0;
};

TEST(PrivacyPopupStandIn, TheAnswerSettingDecidesWhoClosesIt) {
    struct Case {
        Answer answer;
        bool waits;
        bool cancelShown;
    };
    // Granted closes the dialog by itself within the first frame. Ask leaves it up for the player,
    // and Denied does too, but with the cancel message already showing.
    const Case cases[] = {{Answer::Granted, false, false}, {Answer::Ask, true, false}, {Answer::Denied, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        PopupWorld world(c.answer);
        world.Show(true);
        world.Step();
        EXPECT_EQ(world.popup->Current().has_value(), c.waits);
        // A dialog that answers itself never raises Shown, so nothing gets drawn for it.
        EXPECT_EQ(world.shown, c.waits ? 1 : 0);
        // Acknowledged before it was drawn, the game never stood still for it.
        EXPECT_EQ(world.runtime->GetClock().GameTimeHeld(), c.waits);
        EXPECT_EQ(world.receiver->closes, c.waits ? 0 : 1);
        if (!c.waits) continue;
        EXPECT_EQ(world.popup->Current()->cancelShown, c.cancelShown);
        // Compared for exact equality below: a held clock adds nothing at all over the 30 frames,
        // while unscaled time keeps growing.
        const double before = world.runtime->GetClock().Time();
        world.Step(30);
        EXPECT_EQ(world.runtime->GetClock().Time(), before) << "game time stands still behind it";
        EXPECT_GT(world.runtime->GetClock().UnscaledTime(), 0.4) << "frames go on";

        // Returns true only for the press that closes the dialog. The step after it lets the close
        // message arrive, and once closed, Back has nothing to act on either.
        EXPECT_TRUE(world.popup->Acknowledge());
        EXPECT_FALSE(world.popup->Acknowledge()) << "a second press closes nothing";
        world.Step();
        EXPECT_EQ(world.receiver->closes, 1);
        EXPECT_FALSE(world.runtime->GetClock().GameTimeHeld());
        EXPECT_FALSE(world.popup->Back());
    }
}

TEST(PrivacyPopupStandIn, BackShowsTheCancelMessageAndTheLinksGoThroughTheOpener) {
    PopupWorld world(Answer::Ask);
    // The file that the default privacy address of Show names, placed in this world's content
    // folder.
    world.content.Write("Legal/privacy-policy.html", "<p>policy</p>");
    world.Show(false);
    // No frame has run yet: with Ask the dialog is up as soon as the bridge call returns.
    ASSERT_TRUE(world.popup->Current());
    EXPECT_FALSE(world.runtime->GetClock().GameTimeHeld()) << "not configured to pause";
    EXPECT_TRUE(world.popup->Back());
    EXPECT_TRUE(world.popup->Current()->cancelShown);
    // One for the first showing and one for Back, which keeps the dialog open instead of closing
    // it.
    EXPECT_EQ(world.shown, 2);
    EXPECT_TRUE(world.popup->OpenPrivacyPolicy());
    EXPECT_TRUE(world.popup->OpenTermsOfService());
    ASSERT_EQ(world.opener->Opened().size(), 2u);
    EXPECT_TRUE(world.opener->Opened()[0].ends_with("Legal/privacy-policy.html"));
    EXPECT_EQ(world.opener->Opened()[1], "https://terms.example/tos");
    EXPECT_EQ(world.receiver->closes, 0);
}

TEST(PrivacyPopupStandIn, BadCallsAreReportedAndShowNothing) {
    PopupWorld world(Answer::Ask);
    // Started after the world is built, so only warnings from the calls below are captured.
    Fixtures::LogCapture log;
    auto& bridge = *world.runtime->GetSystem<Engine::PlatformBridge>();
    bridge.CallStatic(PrivacyPopup::CLASS_NAME, PrivacyPopup::CONFIGURE_METHOD, {"yes"});
    bridge.CallStatic(PrivacyPopup::CLASS_NAME, PrivacyPopup::SHOW_METHOD, {"Title", "Text"});
    EXPECT_FALSE(world.popup->Current());
    EXPECT_FALSE(world.popup->PausesOnShow());
    EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, {"ConfigureTosAndPrivacyPolicyPopup", "\"true\" or \"false\""}));
    EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, {"ShowTosAndPrivacyPolicyPopup", "expects 8 texts, was given 2"}));
    // A link the opener refuses is refused, and the dialog stays.
    world.Show(true, "javascript:alert(1)");
    EXPECT_FALSE(world.popup->OpenPrivacyPolicy());
    EXPECT_TRUE(world.popup->Current());
}

TEST(WindowManagerStandIn, TheDisplayMetricsComeFromTheSettingsThenTheWindow) {
    Fixtures::LogCapture log;
    Platform::PlatformSettings settings;
    // The second layer has a bad width and a bad density but no height, so the 1920 of the first
    // layer must come through untouched.
    settings.Apply(nlohmann::json::parse(R"({"display": {"widthPixels": 1200, "heightPixels": 1920, "dpi": 320}})"), "a");
    settings.Apply(nlohmann::json::parse(R"({"display": {"widthPixels": 0, "dpi": "high"}})"), "b");
    EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, {"'display.widthPixels' is 0"})) << log.All();
    EXPECT_TRUE(log.Has(Engine::LogLevel::Warning, {"'display.dpi' is \"high\""})) << log.All();
    EXPECT_EQ(settings.display.heightPixels, 1920);

    Engine::RuntimeSettings s = Fixtures::WorldSettings();
    s.platformBridge = true;
    auto runtime = Fixtures::BuildRuntime({}, s);
    auto& windows = runtime->AddSystem<Platform::WindowManager>(*runtime, Platform::DisplaySettings{1200, 1920, 320});
    auto& bridge = *runtime->GetSystem<Engine::PlatformBridge>();
    // The answer is a single text: width, height, then the density twice.
    const auto answer = [&] {
        return bridge.CallStatic(Platform::WindowManager::CLASS_NAME, Platform::WindowManager::METRICS_METHOD);
    };
    EXPECT_EQ(answer(), "1200 1920 320 320");
    // A size set from the window replaces the one from the settings, and the next call already
    // sees it.
    windows.SetDisplay(1280, 720, 96);
    EXPECT_EQ(answer(), "1280 720 96 96");
    windows.SetDisplay(1600, 900, 0);  // a display that does not say keeps the density it had
    EXPECT_EQ(answer(), "1600 900 96 96");
}

}  // namespace
