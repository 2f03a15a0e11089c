/*
 * Drives the privacy policy dialog by hand and checks its texts, the answer a press gives and what
 * the next launch still knows. PopupWorld() prepares a ConsentWorld whose popup stays open until
 * the test acts on it. Some tests go the whole way, from the consent service through the view to
 * the popup and back; others call Show() on a view of their own and watch its callback. A close is
 * answered in a later frame, so those tests step the world before checking, while a refused or
 * impossible showing is answered inside Show() itself.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/ApplicationMetadataService.h"
#include "core/CoreService.h"
#include "core/ILocalizationService.h"
#include "platform/AddressOpener.h"
#include "privacy/PrivacyPolicyView.h"
#include "privacy/PrivacyPolicyViewController.h"
#include "tests/privacy/ConsentTestWorld.h"

namespace {

using namespace ConsentTest;
using Platform::PrivacyPopup;
using Vestra::Privacy::PrivacyPolicyView;
using Vestra::Privacy::PrivacyPolicyViewController;

// Translations by key, "<key> in the active language" when not listed; nothing else is asked of it.
class FakeLocalization : public Vestra::CoreService, public Vestra::Localization::ILocalizationService {
public:
    using Language = Vestra::Localization::ILanguage;
    const Language* ActiveLanguage() const override { return nullptr; }
    const Language* GetLanguage(std::string_view) override { return nullptr; }
    // Nothing is looked up: the key comes back behind a fixed prefix, so an expected text such as
    // "translated my_title" proves both that the service was asked and which key it was asked for.
    std::string GetString(std::string_view key) override { return "translated " + std::string(key); }
    std::string GetString(std::string_view key, std::string_view) override { return GetString(key); }
    std::string GetString(std::string_view key, const Language*) override { return GetString(key); }
    std::string GetStringFormat(std::string_view key, const std::vector<std::string>&) override { return GetString(key); }
    // The comma expression fills `text` first and then yields true, so no key ever counts as
    // missing. The other TryGet overloads end up here and ignore language and arguments.
    bool TryGetString(std::string_view key, std::string& text) override { return (text = GetString(key), true); }
    bool TryGetString(std::string_view key, std::string_view, std::string& text) override { return TryGetString(key, text); }
    bool TryGetString(std::string_view key, const Language*, std::string& text) override { return TryGetString(key, text); }
    bool TryGetStringFormat(std::string_view key, std::string& text, const std::vector<std::string>&) override {
        return TryGetString(key, text);
    }
    std::string ApplyBiDi(std::string_view text) override { return std::string(text); }
    std::string ApplyBiDi(std::string_view text, const Language*) override { return std::string(text); }
    void SetActiveLanguage(const Language*) override {}
    void SetActiveLanguage(std::string_view) override {}
    void SetActiveLanguage(int) override {}
    std::vector<std::string> GetAllLanguageNames() const override { return {}; }
    std::vector<const Language*> GetAllLanguages() const override { return {}; }
    std::vector<std::string> GetAllLocales(std::string_view) override { return {}; }
    std::vector<std::string> GetAllLocales() override { return {}; }
    std::vector<std::string> GetAllStrings(const Language*) override { return {}; }
    std::vector<std::string> GetAllStrings() override { return {}; }
    bool ValidateFont(const Engine::Font&, std::string_view) override { return true; }
    bool FontSupportsLanguage(const Engine::Font&, const Language*) override { return true; }
    Engine::Font ValidateFontForCurrentLanguage(const Engine::Font& font) override { return font; }
    bool TryGetLineHeightOffset(const Engine::Font&, float&) const override { return false; }
    void RegisterILanguageChangeObserver(Vestra::Localization::ILanguageChangeObserver&) override {}
    void UnregisterILanguageChangeObserver(Vestra::Localization::ILanguageChangeObserver&) override {}
};

// The shipped rows with the popup waiting for a press, the addresses of the content's own pages.
WorldOptions PopupWorld(nlohmann::json screen = nlohmann::json::object(), bool localization = false) {
    WorldOptions options;
    // WorldOptions answers Granted by default; Ask keeps the dialog open so that a test can
    // inspect it and press it.
    options.answer = Answer::Ask;
    // Start() copies these nodes into Core/config.json next to the "consent" node, so they have to
    // be complete before the world is built.
    options.config = {{"core_applicationMetadata",
                       {{"privacyPolicyUrl", "file:Legal/privacy-policy.html"},
                        {"termsOfServiceUrl", "file:Legal/terms-of-service.html"}}},
                      {"core.default_pp_screen", std::move(screen)}};
    // The flag is captured by value because the function runs after PopupWorld() has returned: in
    // Start(), and again on each Restart().
    options.install = [localization](Vestra::Core& core) {
        core.Install<Vestra::Metadata::ApplicationMetadataService>();
        if (localization) core.Install<FakeLocalization>().As<Vestra::Localization::ILocalizationService>();
    };
    return options;
}

// Follows one answer from the ask to the store. The ask names two types, but the answer covers the
// whole row of type 23, so PR and O16 end up granted as well.
TEST(PrivacyPolicyView, AcknowledgingGrantsEveryTypeItWasAskedAndTheAnswerIsKept) {
    WorldOptions options = PopupWorld();
    // Row() leaves askForConsentAutomatically off, so the dialog below belongs to the explicit
    // ask.
    options.node = Node("DataServiceConsentStatusData", nlohmann::json::array({Row(23, "PrivacyPolicyView")}));
    ConsentWorld world(options);
    std::optional<ConsentViewResult> result;
    world.Interface()->AskForConsentAsync(PP | AN, [&](const ConsentViewResult& r) { result = r; });
    world.Step(3);
    ASSERT_TRUE(world.Popup().Current());
    EXPECT_TRUE(world.Popup().Current()->pausesGame);
    // With no pause setting in the screen's node, the dialog holds game time. The third test turns
    // that off and expects the opposite.
    EXPECT_TRUE(world.Runtime().GetClock().GameTimeHeld());
    EXPECT_EQ(world.Popup().Current()->privacyAddress, "file:Legal/privacy-policy.html");
    EXPECT_EQ(world.Popup().Current()->termsAddress, "file:Legal/terms-of-service.html");
    // An open dialog is no answer yet: the callback has not run and the status stays Unknown until
    // the press.
    EXPECT_FALSE(result);
    EXPECT_EQ(world.Interface()->GetConsentStatus(AN), ConsentStatus::Unknown);

    ASSERT_TRUE(world.Popup().Acknowledge());
    // Game time is released by the press itself, before a frame has run; the answer needs the
    // frames stepped below.
    EXPECT_FALSE(world.Runtime().GetClock().GameTimeHeld());
    world.Step(2);
    ASSERT_TRUE(result && result->Succeeded()) << (result ? result->Error() : "no answer");
    // The view was shown every type of its row, and grants them all.
    for (ConsentType type : {PP, AN, PR, O16}) EXPECT_EQ(world.Interface()->GetConsentStatus(type), ConsentStatus::Granted);
    // The object that receives the close message must be gone once the answer is in, or it would
    // outlive its dialog under a name the next showing uses too.
    EXPECT_EQ(world.Core().NativeProxies().FindNativeProxy<PrivacyPolicyViewController>(
                  PrivacyPolicyViewController::OBJECT_NAME),
              nullptr);

    world.Restart();  // kept: never asked again
    world.Step(5);
    EXPECT_FALSE(world.Popup().Current());
    EXPECT_EQ(world.Journal().Count("privacy_popup"), 0);
    // Nobody answers in this run, so Granted has to come from what the first run stored in the
    // shared data folder.
    EXPECT_EQ(world.Interface()->GetConsentStatus(PP), ConsentStatus::Granted);
}

// Translations need both the service and the flag, and the flag counts as on when the node leaves
// it out. Otherwise the texts of the node are used, and built-in English fills the gaps.
TEST(PrivacyPolicyView, TextsComeFromTheTranslationsOnlyWithTheServiceAndTheFlag) {
    const nlohmann::json custom = {{"popupTitleText", "Hinweis"}, {"cancelMessageText", "Bitte zuerst zustimmen."}};
    struct Case {
        const char* what;
        bool localization;
        nlohmann::json screen;
        std::string title, content, acknowledge, cancel;
        bool error;
    };
    // `error` is expected exactly where the flag is on and the service is absent: the first two
    // rows. Switching the flag off is a choice, so the fourth row stays quiet although it has no
    // service either.
    const Case cases[] = {
        {"defaults without the service", false, nlohmann::json::object(), "Important Notice",
         "I confirm I have read and accept the Privacy Policy and Terms of Service.", "Accept & Continue",
         "You need to accept the privacy policy first.", true},
        {"configured texts without the service", false, custom, "Hinweis",
         "I confirm I have read and accept the Privacy Policy and Terms of Service.", "Accept & Continue",
         "Bitte zuerst zustimmen.", true},
        {"the service with the flag off", true, {{"useLocalizationModule", false}, {"popupTitleText", "Hinweis"}},
         "Hinweis", "I confirm I have read and accept the Privacy Policy and Terms of Service.", "Accept & Continue",
         "You need to accept the privacy policy first.", false},
        {"no service and the flag off", false, {{"useLocalizationModule", false}}, "Important Notice",
         "I confirm I have read and accept the Privacy Policy and Terms of Service.", "Accept & Continue",
         "You need to accept the privacy policy first.", false},
        {"the service with the flag", true, {{"popupTitleKey", "my_title"}}, "translated my_title",
         "translated pp_popup_contents_both", "translated pp_ack_button_label", "translated pp_cancel_label", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture starts before the world, so errors logged while the services start are
        // caught as well.
        Fixtures::LogCapture log;
        ConsentWorld world(PopupWorld(c.screen, c.localization));
        // The shipped rows ask automatically, so a few frames bring up the dialog without an ask
        // from the test.
        world.Step(3);
        ASSERT_TRUE(world.Popup().Current());
        const PrivacyPopup::Dialog& dialog = *world.Popup().Current();
        EXPECT_EQ(dialog.title, c.title);
        EXPECT_EQ(dialog.description, c.content);
        EXPECT_EQ(dialog.acknowledgeLabel, c.acknowledge);
        EXPECT_EQ(dialog.cancelMessage, c.cancel);
        // The two link labels follow the same rule as the table. In the third row the service is
        // there but the flag is false, so plain "Privacy Policy" is expected; in the last row the
        // flag is absent, reads as true, and the translated label is expected.
        EXPECT_EQ(dialog.privacyLabel, c.localization && c.screen.value("useLocalizationModule", true)
                                           ? "translated pp_privacy_policy_button_label"
                                           : "Privacy Policy");
        EXPECT_EQ(dialog.termsLabel, c.localization && c.screen.value("useLocalizationModule", true)
                                         ? "translated pp_tos_button_label"
                                         : "Terms of Service");
        EXPECT_EQ(log.Has(Engine::LogLevel::Error, {PrivacyPolicyView::NO_LOCALIZATION_ERROR}), c.error) << log.All();
    }
}

TEST(PrivacyPolicyView, OneShowingAtATimeAndADoubleCloseCompletesItOnce) {
    WorldOptions options = PopupWorld({{"pauseEngineWhenDisplayingPopup", false}});
    // With no rows the service has no view of its own to show, so the one dialog in this world
    // comes from the local `view`.
    options.node = Node("PreferencesConsentStatusData", nlohmann::json::array());
    ConsentWorld world(options);
    PrivacyPolicyView view;
    EXPECT_EQ(view.SupportedConsentTypes(), static_cast<ConsentType>(23));
    int firstAnswers = 0;
    std::optional<ConsentViewResult> first, second;
    // AN starts as Denied to show that closing the dialog overwrites an earlier refusal too.
    const std::vector<ConsentState> states = {{PP, ConsentStatus::Unknown}, {AN, ConsentStatus::Denied}};
    view.Show(states, [&](const ConsentViewResult& r) {
        first = r;
        ++firstAnswers;
    });
    // The refusal arrives before Show() returns: no frame runs between this call and the check. It
    // must leave the first showing alone, whose dialog is still up below.
    view.Show(states, [&](const ConsentViewResult& r) { second = r; });
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Error(), "Can't show multiple consent screens at once");
    ASSERT_TRUE(world.Popup().Current());
    EXPECT_FALSE(world.Popup().Current()->pausesGame);
    EXPECT_FALSE(world.Runtime().GetClock().GameTimeHeld());

    // The platform reports closing twice before the next frame delivers either.
    world.Runtime().SendMessageToObject(PrivacyPolicyViewController::OBJECT_NAME, PrivacyPolicyViewController::CLOSE_MESSAGE);
    // Both messages are queued when the next frame runs, so the second one meets a showing that is
    // already complete. The counter is there because `first` alone would look the same after one
    // call or two.
    world.Runtime().SendMessageToObject(PrivacyPolicyViewController::OBJECT_NAME, PrivacyPolicyViewController::CLOSE_MESSAGE);
    world.Step(2);
    EXPECT_EQ(firstAnswers, 1);
    ASSERT_TRUE(first && first->Succeeded());
    // The answer holds just the two states passed to Show(), in their order, and not all the types
    // the view supports.
    EXPECT_EQ(*first->ConsentsStates(),
              (std::vector<ConsentState>{{PP, ConsentStatus::Granted}, {AN, ConsentStatus::Granted}}));
    EXPECT_FALSE(view.IsShowing());
}

TEST(PrivacyPolicyView, TheLinksOpenTheContentsPagesThroughTheOpener) {
    ConsentWorld world(PopupWorld());
    // The "file:" addresses are relative to the content folder, so the pages have to exist there
    // before a link is pressed.
    world.Content().Write("Legal/privacy-policy.html", "<p>policy</p>");
    world.Content().Write("Legal/terms-of-service.html", "<p>terms</p>");
    // Record mode keeps the addresses in a list, which the test reads back through Opened().
    auto& opener = world.Runtime().AddSystem<Platform::AddressOpener>(world.Runtime(), Platform::OpenerSettings{},
                                                                       Platform::AddressOpener::Mode::Record);
    world.Step(3);
    ASSERT_TRUE(world.Popup().Current());
    EXPECT_TRUE(world.Popup().OpenTermsOfService());
    EXPECT_TRUE(world.Popup().OpenPrivacyPolicy());
    // An assertion that stops the test, because the next lines index the list. Terms were pressed
    // first, so they are entry 0.
    ASSERT_EQ(opener.Opened().size(), 2u);
    EXPECT_TRUE(opener.Opened()[0].ends_with("Legal/terms-of-service.html")) << opener.Opened()[0];
    EXPECT_TRUE(opener.Opened()[1].ends_with("Legal/privacy-policy.html")) << opener.Opened()[1];
    EXPECT_TRUE(world.Popup().Current()) << "a link leaves the dialog up";
}

// A view that waited for a dialog that cannot appear would leave its caller without an answer, so
// Show() has to fail at once.
TEST(PrivacyPolicyView, WithoutThePlatformsDialogTheAskFailsInsteadOfWaitingForEver) {
    WorldOptions options = PopupWorld();
    options.privacyPopupStandIn = false;
    ConsentWorld world(options);
    world.Step(3);
    // Started after the first frames on purpose: whatever the automatic row logs in them stays out
    // of the capture, and the error found below belongs to the direct Show().
    Fixtures::LogCapture log;
    PrivacyPolicyView view;
    std::optional<ConsentViewResult> result;
    view.Show({{PP, ConsentStatus::Unknown}}, [&](const ConsentViewResult& r) { result = r; });
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->Succeeded());
    EXPECT_TRUE(log.Has(Engine::LogLevel::Error, {"could not be shown", "com.quillon.privacy.PrivacyPopup"})) << log.All();
    // A failed showing must not leave the view marked as busy, or a later Show() would be refused
    // as a second screen.
    EXPECT_FALSE(view.IsShowing());
}

}  // namespace
