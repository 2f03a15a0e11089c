#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/desktop/DesktopInput.h"
#include "app/desktop/FramePainter.h"
#include "app/desktop/FrameSnapshot.h"
#include "app/desktop/Session.h"
#include "tests/app/FreshSession.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/TarvoSDK.h"
#include "monetisation/NetworkManager.h"
#include "platform/NetworkReachability.h"
#include "app/PrivacyPopupDialog.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// The popup as the window shows it: painted by the software renderer the screenshots use, and
// pressed with the mouse through the window's own input.
class NetworkPopupWindowTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        m_Runtime = Fixtures::StartFreshSession(m_Options, "network-window", {kWidth, kHeight}, error);
        ASSERT_TRUE(m_Runtime) << error;
    }
    void TearDown() override {
        m_Painter.reset();
        SDL_DestroyRenderer(m_Renderer);
        SDL_FreeSurface(m_Surface);
        m_Runtime.reset();
        Fixtures::RemoveSessionData(m_Options);
    }

    // The window's pixel (origin top-left) as painted now, as 0xRRGGBB.
    uint32_t PixelAt(Engine::Vector2 p) {
        m_Painter->Paint(*m_Runtime, Salon::Desktop::FrameSnapshot::Capture(*m_Runtime), {kWidth, kHeight});
        SDL_RenderPresent(m_Renderer);
        const auto* row = static_cast<const uint8_t*>(m_Surface->pixels) + static_cast<int>(p.y) * m_Surface->pitch;
        return *reinterpret_cast<const uint32_t*>(row + static_cast<int>(p.x) * 4) & 0xFFFFFF;
    }
    // A point inside the retry button, clear of its label, and one just above it on the popup's
    // window, in window pixels.
    static Engine::UIRect RetryRect(Engine::Button& retry) {
        return retry.GetGameObject().GetComponent<Engine::RectTransform>()->GetWorldRect();
    }
    static Engine::Vector2 RetryPoint(Engine::Button& retry) {
        const Engine::UIRect r = RetryRect(retry);
        return {r.x + 6, kHeight - (r.y + 6)};
    }
    static Engine::Vector2 WindowPoint(Engine::Button& retry) {
        const Engine::UIRect r = RetryRect(retry);
        return {r.x + 6, kHeight - (r.y + r.height + 6)};
    }
    void Click(Engine::Vector2 windowPixel) {
        m_Input.PointerDown(*m_Runtime, 0, windowPixel, {kWidth, kHeight});
        m_Runtime->Step();
        m_Input.PointerUp(*m_Runtime, 0, windowPixel, {kWidth, kHeight});
        m_Runtime->RunFrames(3);
    }

    Salon::Options m_Options;
    std::unique_ptr<Engine::Runtime> m_Runtime;
    SDL_Surface* m_Surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* m_Renderer = SDL_CreateSoftwareRenderer(m_Surface);
    std::unique_ptr<Salon::Desktop::FramePainter> m_Painter =
        std::make_unique<Salon::Desktop::FramePainter>(m_Renderer, m_Surface);
    Salon::Desktop::DesktopInput m_Input;
};

TEST_F(NetworkPopupWindowTest, ThePopupIsDrawnOverTheGameAndTakesAMouseClickOnRetryWhilePaused) {
    m_Runtime->RunSeconds(3);
    // A fresh game in the window shows the privacy popup first: the player accepts.
    Engine::GameObject* accept = m_Runtime->Find(Salon::PrivacyPopupDialog::ACKNOWLEDGE_BUTTON);
    ASSERT_TRUE(accept);
    accept->GetComponent<Engine::Button>()->Press();
    m_Runtime->RunFrames(2);
    auto* manager = Tarvo::Tech::TarvoSDK::TryGet<Tarvo::Tech::NetworkManager>();
    auto* network = m_Runtime->GetSystem<Platform::NetworkReachability>();
    ASSERT_TRUE(manager && network && manager->m_RetryButton);
    Engine::Button& retry = *manager->m_RetryButton;
    constexpr uint32_t kRetryColour = 0xE0609A, kWindowColour = 0xFFF4F8;  // content/templates/NetworkManager.json

    network->SetReachable(false);
    manager->ShowNoNetworkPopup();
    m_Runtime->Step();
    const Engine::Vector2 point = RetryPoint(retry), window = WindowPoint(retry);  // laid out once shown
    EXPECT_EQ(PixelAt(point), kRetryColour);
    EXPECT_EQ(PixelAt(window), kWindowColour);

    Click(point);
    float widest = 0;
    for (int frame = 0; frame < 6; ++frame) {
        m_Runtime->Step();
        widest = std::max(widest, std::abs(std::remainder(retry.GetGameObject().GetTransform().LocalEulerAngles().z, 360.f)));
    }
    EXPECT_GT(widest, 3) << "the retry button does not wiggle";
    EXPECT_TRUE(manager->IsPopupShown()) << "offline, a retry keeps the popup";
    EXPECT_EQ(m_Runtime->GetClock().TimeScale(), 0);

    network->SetReachable(true);
    m_Runtime->RunFrames(40);  // the wiggle ends first: the point is inside the button at rest
    Click(point);
    EXPECT_FALSE(manager->IsPopupShown());
    EXPECT_EQ(m_Runtime->GetClock().TimeScale(), 1);
    EXPECT_NE(PixelAt(window), kWindowColour) << "the popup is still drawn";
}

}  // namespace
