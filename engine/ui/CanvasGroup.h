#pragma once
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class GameObject;

// Fades a UI subtree and switches its interaction or raycasts off as one.
class CanvasGroup : public UIBehaviour {
public:
    UIKind Kind() const override { return UIKind::CanvasGroup; }

    float m_Alpha = 1;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;

    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // This group over the state its parents give it.
    State Apply(State parent) const;
    // The combined state of the enabled groups on `object` and above it.
    static State Effective(const GameObject& object);
};

}  // namespace Engine
