/*
 * Plays a short floating message each time its object is enabled. OnEnable stores the resting
 * height and builds the tween sequence; when that completes, the object is deactivated and
 * OnDisable puts the text back. Height and SetHeight hide whether the text lives in the UI or in
 * the world, and both need m_Text to be set.
 */
#include "salon/NoMoreCurrency.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace Tarvo::Tech {

// A UI text rises through its anchored position; a text in the world through its transform.
float NoMoreCurrency::Height() const {
    Engine::GameObject& g = m_Text->GetGameObject();
    if (auto* rect = g.GetComponent<Engine::RectTransform>()) return rect->m_AnchoredPosition.y;
    return g.GetTransform().Position().y;
}

void NoMoreCurrency::SetHeight(float y) {
    Engine::GameObject& g = m_Text->GetGameObject();
    if (auto* rect = g.GetComponent<Engine::RectTransform>()) {
        rect->m_AnchoredPosition.y = y;
        return;
    }
    Engine::Vector3 p = g.GetTransform().Position();
    g.GetTransform().SetPosition({p.x, y, p.z});
}

void NoMoreCurrency::OnEnable() {
    if (!m_Text) return;
    Engine::Text& text = *m_Text;
    // Stored before the rise begins; OnDisable restores it, otherwise each showing would start 5
    // units higher than the last.
    m_InitialYPos = Height();
    text.GetGameObject().SetActive(true);
    text.m_Color.a = 0;
    auto getColor = [&text] { return text.m_Color; };
    auto setColor = [&text](Engine::Color c) { text.m_Color = c; };
    const float from = m_InitialYPos;
    m_Sequence = Engine::Tweens::CreateSequence(&GetGameObject());
    // The rise is joined to the fade-in and outlasts it, so the fade-out starts after 1 s and ends
    // at about 1.1 s.
    m_Sequence.Append(Engine::Tweens::Fade(text, getColor, setColor, 1.f, kFadeSeconds))
        .Join(Engine::Tweens::To<float>(
            text, [this] { return Height(); }, [this](float y) { SetHeight(y); }, from + kRise, kRiseSeconds))
        .Append(Engine::Tweens::Fade(text, getColor, setColor, 0.f, kFadeSeconds));
    m_Sequence.OnComplete([this] { GetGameObject().SetActive(false); });
}

void NoMoreCurrency::OnDisable() {
    // Killed first, so that no running tween overwrites the restored height.
    m_Sequence.Kill();
    if (!m_Text) return;
    SetHeight(m_InitialYPos);
    Engine::GameObject& g = m_Text->GetGameObject();
    // A world text also returns to this object's x, while its z is kept.
    if (!g.GetComponent<Engine::RectTransform>()) {
        Engine::Vector3 p = g.GetTransform().Position();
        g.GetTransform().SetPosition({GetTransform().Position().x, p.y, p.z});
    }
}

}  // namespace Tarvo::Tech
