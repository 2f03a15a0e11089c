#pragma once
#include "engine/base/Color.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class RectTransform;

// Something the front-end draws in its element's rect; with m_RaycastTarget it also takes presses.
class Graphic : public UIBehaviour {
public:
    UIKind Kind() const override { return UIKind::Graphic; }

    Color m_Color = Color::White();
    bool m_RaycastTarget;

    void Awake() override;
    RectTransform* GetRectTransform() const;

protected:
    explicit Graphic(bool raycastTarget) : m_RaycastTarget(raycastTarget) {}
};

}  // namespace Engine
