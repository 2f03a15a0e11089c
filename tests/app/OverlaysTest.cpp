/*
 * Checks what the advert layer would draw by asking Overlays::ViewOf for its view, without
 * painting anything. The first test drives an AdvertDisplay on a bare runtime through a sequence
 * of shows, waits and closes, and compares the view after each one. The second starts the full
 * engine, because the texts come from the localisation service, and switches languages while the
 * same two adverts stay up. In both, ViewOf is called again after each change, since a view
 * describes one moment.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/EngineSetup.h"
#include "app/desktop/Overlays.h"
#include "core/Core.h"
#include "core/ILocalizationService.h"
#include "core/TextUtilityUnicode.h"
#include "engine/core/Runtime.h"
#include "platform/AdvertDisplay.h"

namespace {

using Kind = Platform::AdvertDisplay::Kind;
using Salon::Desktop::Overlays;

// The overlay draws what the display shows at each moment, its countdown on the engine clock.
TEST(Overlays, TheAdvertLayerFollowsWhatThePlatformsDisplayShows) {
    // Declared first because the display and the step lambdas below hold references to it.
    Engine::Runtime runtime;
    auto& display = runtime.AddSystem<Platform::AdvertDisplay>(runtime);
    struct Step {
        const char* what;
        std::function<void()> act;
        std::optional<Kind> fullScreen;
        // Whole seconds, rounded up: 14.5 s into a 15 s wait, half a second is left and the view
        // says 1. It reaches 0 in the same step in which the close control appears.
        int secondsLeft;
        bool closeShown;
        std::string rewardText;
        bool banner;
    };
    // Makes a step that lets time pass, at 60 frames to the second, so 14.5 s is 870 frames. The
    // inner lambda copies seconds, since the parameter is gone by the time the step runs.
    auto run = [&](double seconds) { return [&runtime, seconds] { runtime.RunFrames(static_cast<int64_t>(seconds * 60)); }; };
    // The steps share one display and build on each other, so their order matters. The banner from
    // the first step stays up under the full-screen adverts until the last step hides it. An
    // advert is ended in two ways here: PressClose for the interstitial, Hide for the rewarded
    // one.
    const Step steps[] = {
        {"banner", [&] { display.Show({.kind = Kind::Banner, .unitId = "banner-unit"}); }, std::nullopt, 0, false, "", true},
        {"interstitial",
         [&] { display.Show({.kind = Kind::Interstitial, .unitId = "int-unit", .placement = "I_After60sec", .closableAfter = 5}); },
         Kind::Interstitial, 5, false, "", true},
        {"two seconds in", run(2), Kind::Interstitial, 3, false, "", true},
        {"the wait is over", run(3), Kind::Interstitial, 0, true, "", true},
        {"closed", [&] { display.PressClose(); }, std::nullopt, 0, false, "", true},
        {"rewarded", [&] { display.Show({.kind = Kind::Rewarded, .placement = "RV_Upgrade_Chair", .closableAfter = 15}); },
         Kind::Rewarded, 15, false, "Reward in 15 s", true},
        {"near the end", run(14.5), Kind::Rewarded, 1, false, "Reward in 1 s", true},
        {"watched", run(0.5), Kind::Rewarded, 0, true, "Reward earned", true},
        {"the network ends it", [&] { display.Hide(Kind::Rewarded); }, std::nullopt, 0, false, "", true},
        {"banner hidden", [&] { display.Hide(Kind::Banner); }, std::nullopt, 0, false, "", false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        const Overlays::AdvertView view = Overlays::ViewOf(runtime);
        EXPECT_EQ(view.fullScreen, s.fullScreen);
        EXPECT_EQ(view.secondsLeft, s.secondsLeft);
        EXPECT_EQ(view.closeShown, s.closeShown);
        EXPECT_EQ(view.rewardText, s.rewardText);
        EXPECT_EQ(view.banner, s.banner);
    }
    // No time has to pass after this call: ViewOf reads the display as it stands.
    display.Show({.kind = Kind::Interstitial, .unitId = "int-unit", .placement = "I_Test", .network = "SimNet"});
    const Overlays::AdvertView named = Overlays::ViewOf(runtime);
    EXPECT_EQ(named.name, "int-unit");  // no creative: the unit names the placeholder
    // Only the presence of the network and the placement is checked, so the wording around them is
    // free to change.
    EXPECT_NE(named.detail.find("SimNet"), std::string::npos);
    EXPECT_NE(named.detail.find("I_Test"), std::string::npos);
}

// What the player reads on an advert comes from the language service by key, in the order it is
// read (shaped and left to right for Arabic) and in a font that draws the language.
TEST(Overlays, TheAdvertTextsAreInThePlayersLanguageAsTheyAreRead) {
    // The process id keeps test processes running at the same time out of each other's data; the
    // removal clears what an earlier process with the same id may have left.
    const auto data = std::filesystem::temp_directory_path() / ("salon-overlay-texts-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    Salon::Options options;
    options.quiet = true;
    options.dataDirectory = data;
    std::string error;
    auto rt = Salon::CreateEngineForRun((std::string(SALON_TEST_BINARY_DIR) + "/app/salon").c_str(), options, error);
    ASSERT_TRUE(rt) << error;
    auto* service = Vestra::Core::Core::GetService<Vestra::Localization::ILocalizationService>();
    ASSERT_TRUE(service);
    auto& display = *rt->GetSystem<Platform::AdvertDisplay>();
    // Both adverts stay up for all the languages. No frame is run after this, so the countdown
    // stays at 15 in every expected text.
    display.Show({.kind = Kind::Banner, .unitId = "banner-unit"});
    display.Show({.kind = Kind::Rewarded, .placement = "RV_Upgrade_Chair", .closableAfter = 15});
    const struct {
        const char* language;
        std::u32string install, reward, open, banner;
        const char* firstFamily;
    } cases[] = {
        {"English", U"Install", U"Reward in 15 s", U"Open", U"Ad  \u00b7  banner-unit", "DejaVu Sans"},
        {"Spanish", U"Instalar", U"Recompensa en 15 s", U"Abrir", U"Anuncio  \u00b7  banner-unit", "DejaVu Sans"},
        {"Turkish", U"Yükle", U"Ödül 15 sn sonra", U"Aç", U"Reklam  \u00b7  banner-unit", "DejaVu Sans"},
        // "تثبيت", "المكافأة بعد 15 ث" (the number keeps its own order), "فتح" and the banner's
        // "إعلان" (its lam and alef one ligature), read first so standing rightmost, as drawn.
        {"Arabic", {0xFE96, 0xFEF4, 0xFE92, 0xFE9C, 0xFE97},
         {0xFE99, 0x20, U'1', U'5', 0x20, 0xFEAA, 0xFECC, 0xFE91, 0x20, 0xFE93, 0xFE84, 0xFED3, 0xFE8E, 0xFEDC, 0xFEE4, 0xFEDF, 0xFE8D},
         {0xFEA2, 0xFE98, 0xFED3}, U"banner-unit  \u00b7  \uFEE5\uFEFC\uFECB\uFE87", "Noto Sans Arabic"},
    };
    // Drops the invisible mark from the actual text, so the expected strings list just the
    // characters that are drawn, in drawing order.
    auto shown = [](const std::string& text) {
        std::u32string s = Vestra::TextUtilityUnicode::DecodeUtf8(text);
        std::erase(s, U'\u200F');  // the right-to-left mark takes no room
        return Vestra::TextUtilityUnicode::EncodeUtf8(s);
    };
    using Vestra::TextUtilityUnicode::EncodeUtf8;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        // Switched while the adverts are showing: the view taken next must already use the new
        // language, without the adverts being shown again.
        service->SetActiveLanguage(std::string_view(c.language));
        const Overlays::AdvertView view = Overlays::ViewOf(*rt);
        EXPECT_EQ(shown(view.installText), EncodeUtf8(c.install));
        EXPECT_EQ(shown(view.rewardText), EncodeUtf8(c.reward));
        EXPECT_EQ(shown(view.openText), EncodeUtf8(c.open));
        EXPECT_EQ(shown(view.bannerText), EncodeUtf8(c.banner));
        EXPECT_EQ(view.font.Name(), c.firstFamily);
    }
    // The runtime is quit and destroyed before its data directory is deleted, so it is not left
    // running on missing files.
    rt->Quit();
    rt.reset();
    std::filesystem::remove_all(data);
}

}  // namespace
