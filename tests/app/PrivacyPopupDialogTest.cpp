/*
 * Runs the privacy popup in a fresh windowed session and checks its labels, its reaction to Escape
 * and what accepting it does. Keys and clicks go through DesktopInput, as the window's own events
 * do, and the helpers then run a few frames so that the effects can be seen. The single test
 * follows one session from the waiting popup to the resumed game, so its checks depend on their
 * order.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/PrivacyPopupDialog.h"
#include "app/desktop/DesktopInput.h"
#include "app/desktop/Session.h"
#include "tests/app/FreshSession.h"
#include "core/Core.h"
#include "core/IConsentService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/LocalizedLabel.h"
#include "platform/PrivacyPopup.h"

namespace {

using Salon::PrivacyPopupDialog;
constexpr float kW = 1280, kH = 720;

// A fresh game in a window of its own: the popup waits for the player.
class PrivacyPopupWindowTest : public testing::Test {
protected:
    // The screen size is noted before the first frames run, and the ten frames give the dialog
    // time to appear before a test looks for it.
    void SetUp() override {
        std::string error;
        m_Runtime = Fixtures::StartFreshSession(m_Options, "privacy", {kW, kH}, error);
        ASSERT_TRUE(m_Runtime) << error;
        m_Input.NoteScreen(*m_Runtime, {kW, kH});
        m_Runtime->RunFrames(10);
    }
    void TearDown() override {
        m_Runtime.reset();
        Fixtures::RemoveSessionData(m_Options);
    }
    // Sends the key press without a release, then runs two frames for the game and the dialog to
    // react.
    void Key(SDL_Keycode sym, SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = code;
        m_Input.Handle(e, *m_Runtime, {kW, kH});
        m_Runtime->RunFrames(2);
    }
    // Clicks the centre of the named object. The UI rectangle counts y from the bottom and the
    // window from the top, hence kH - p.y. The step between press and release gives each a frame
    // of its own. A failed ASSERT here leaves only this helper, not the calling test.
    void Click(const char* object) {
        Engine::GameObject* g = m_Runtime->Find(object);
        ASSERT_TRUE(g) << object;
        const Engine::Vector2 p = g->GetComponent<Engine::RectTransform>()->GetWorldRect().Center();
        m_Input.PointerDown(*m_Runtime, 0, {p.x, kH - p.y}, {kW, kH});
        m_Runtime->Step();
        m_Input.PointerUp(*m_Runtime, 0, {p.x, kH - p.y}, {kW, kH});
        m_Runtime->RunFrames(3);
    }
    Platform::PrivacyPopup& Popup() { return *m_Runtime->GetSystem<Platform::PrivacyPopup>(); }

    Salon::Options m_Options;
    std::unique_ptr<Engine::Runtime> m_Runtime;
    Salon::Desktop::DesktopInput m_Input;
};

TEST_F(PrivacyPopupWindowTest, TheDialogShowsTheTextsAsLabelsAndEscapeShowsOnlyTheCancelMessage) {
    ASSERT_TRUE(Popup().Current());
    for (const char* name : {PrivacyPopupDialog::TITLE, PrivacyPopupDialog::TEXT, PrivacyPopupDialog::CANCEL_MESSAGE}) {
        // The cancel message exists from the start but is inactive, so a plain Find does not see
        // it, as checked further down.
        Engine::GameObject* g = m_Runtime->FindIncludingInactive(name);
        ASSERT_TRUE(g) << name;
        EXPECT_TRUE(g->GetComponent<Engine::Text>() && g->GetComponent<Vestra::Localization::LocalizedLabel>()) << name;
    }
    const auto* title = m_Runtime->Find(PrivacyPopupDialog::TITLE)->GetComponent<Vestra::Localization::LocalizedLabel>();
    EXPECT_EQ(title->m_NonLocalizedText, Popup().Current()->title);
    EXPECT_FALSE(m_Runtime->Find(PrivacyPopupDialog::CANCEL_MESSAGE));

    int heardByGame = 0;
    // The subscription must be held for as long as the count is wanted; it is released at the end
    // of the test, before TearDown destroys the runtime.
    Engine::Subscription escape = Engine::InputSystem::OnEscape(*m_Runtime, [&] { ++heardByGame; });
    const double gameTime = m_Runtime->GetClock().Time();
    Key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    // The popup takes the first Escape for itself, which is why the count at the end is 1 and not
    // 2.
    EXPECT_EQ(heardByGame, 0);
    EXPECT_TRUE(m_Runtime->Find(PrivacyPopupDialog::CANCEL_MESSAGE));
    EXPECT_TRUE(Popup().Current() && Popup().Current()->cancelShown);
    EXPECT_EQ(m_Runtime->GetClock().Time(), gameTime) << "the game stands still behind the popup";

    Click(PrivacyPopupDialog::ACKNOWLEDGE_BUTTON);
    EXPECT_FALSE(Popup().Current());
    EXPECT_FALSE(m_Runtime->Find(PrivacyPopupDialog::OBJECT_NAME));
    // The frames that Click runs after the release are enough to show the clock moving again.
    EXPECT_GT(m_Runtime->GetClock().Time(), gameTime);
    auto* consent = Vestra::Core::GetService<Vestra::Privacy::IConsentService>();
    ASSERT_TRUE(consent);
    EXPECT_EQ(consent->GetConsentStatus(Vestra::Privacy::ConsentType::PrivacyPolicy), Vestra::Privacy::ConsentStatus::Granted);
    Key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(heardByGame, 1) << "with the popup gone the game hears Escape again";
}

}  // namespace
