#include "salon/CheatMenuScroller.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/UISystem.h"

namespace Tarvo::Tech {

void CheatMenuScroller::OnEnable() {
    m_Scroll = 0;  // each opening starts at the top
    Fit();
}

float CheatMenuScroller::MaxScroll() const {
    const Engine::Vector2 screen = Engine::UISystem::ScreenSizeOf(GetRuntime());
    return std::max(0.f, m_ContentSize.y - screen.y / m_Scale);
}

void CheatMenuScroller::Fit() {
    const Engine::Vector2 screen = Engine::UISystem::ScreenSizeOf(GetRuntime());
    if (screen.x <= 0 || screen.y <= 0 || m_ContentSize.x <= 0 || m_ContentSize.y <= 0) return;
    const float wide = screen.x / m_ContentSize.x;
    // The whole column when it stays readable; otherwise the full width, and the rest scrolls.
    m_Scale = std::min(wide, std::max(screen.y / m_ContentSize.y, m_MinScale));
    m_Scroll = std::clamp(m_Scroll, 0.f, MaxScroll());
    if (Engine::Canvas* canvas = m_Canvas.Get()) {
        canvas->m_ScaleMode = Engine::CanvasScaleMode::ConstantPixelSize;
        canvas->m_ScaleFactor = m_Scale;
    }
    if (Engine::RectTransform* content = m_Content.Get()) content->m_AnchoredPosition = {0, m_Scroll};
}

void CheatMenuScroller::Update() {
    if (const auto* input = GetRuntime().GetSystem<Engine::InputSystem>())
        for (const Engine::Finger& finger : input->Fingers())
            if (finger.IsDown() && finger.overUI) m_Scroll += finger.delta.y / m_Scale;  // y up: a drag up shows what is below
    Fit();
}

}  // namespace Tarvo::Tech
