#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace Engine {

CanvasGroup::State CanvasGroup::Apply(State parent) const {
    const float alpha = m_Alpha < 0 ? 0.f : (m_Alpha > 1 ? 1.f : m_Alpha);
    if (m_IgnoreParentGroups) return {alpha, m_Interactable, m_BlocksRaycasts};
    return {parent.alpha * alpha, parent.interactable && m_Interactable, parent.blocksRaycasts && m_BlocksRaycasts};
}

CanvasGroup::State CanvasGroup::Effective(const GameObject& object) {
    // Every combination is a product or an AND, so the order of the walk does not matter.
    State state;
    for (const GameObject* g = &object; g; g = g->GetTransform().Parent()) {
        const CanvasGroup* group = g->GetComponent<CanvasGroup>();
        if (!group || !group->Enabled()) continue;
        state = group->Apply(state);
        if (group->m_IgnoreParentGroups) break;
    }
    return state;
}

}  // namespace Engine
