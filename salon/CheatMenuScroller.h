#pragma once
#include "engine/base/Vector2.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Tarvo::Tech {

// Fits the cheat menu to any window: its canvas is scaled so the whole column shows, but never
// below a readable scale; when the column is then taller than the window, dragging scrolls it.
class CheatMenuScroller : public Engine::Component {
public:
    Engine::Ref<Engine::Canvas> m_Canvas;
    Engine::Ref<Engine::RectTransform> m_Content;  // anchored at the top centre of the screen
    Engine::Vector2 m_ContentSize{1100, 1040};     // canvas units
    float m_MinScale = 0.3f;                       // screen pixels per canvas unit that keep labels readable

    void OnEnable() override;
    void Update() override;

    float Scale() const { return m_Scale; }
    // Canvas units the column is moved up by; 0 shows its top.
    float Scroll() const { return m_Scroll; }
    float MaxScroll() const;

private:
    void Fit();

    float m_Scale = 1;
    float m_Scroll = 0;
};

}  // namespace Tarvo::Tech
