#include "localization/TextLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace Vestra::Localization {

namespace {
const ::Engine::Font kNoFont;
}  // namespace

TextLabel::TextLabel(::Engine::Text& text) : m_Text(::Engine::RefTo(&text)) {}

void TextLabel::Bind(::Engine::Text& text) { m_Text = ::Engine::RefTo(&text); }

::Engine::Text* TextLabel::Element() const { return m_Text.Get(); }

::Engine::Vector2 TextLabel::Box() const {
    const ::Engine::Text* text = m_Text.Get();
    if (!text) return {};
    const ::Engine::Vector2 screen = ::Engine::UISystem::ScreenSizeOf(text->GetRuntime());
    return ::Engine::RectTransform::FrameOf(text->GetGameObject(), screen).rect.Size();
}

float TextLabel::MaximumWidth() const { return Box().x; }

float TextLabel::MaximumHeight() const { return Box().y; }

float TextLabel::LineSpacing() const {
    const ::Engine::Text* text = m_Text.Get();
    return text ? text->m_LineSpacing : 1;
}

int TextLabel::FontSize() const {
    const ::Engine::Text* text = m_Text.Get();
    return text ? text->m_FontSize : 0;
}

bool TextLabel::Resize() const {
    const ::Engine::Text* text = m_Text.Get();
    return text && text->GetGameObject().GetComponentInParent<::Engine::Canvas>();
}

bool TextLabel::IsActive() const {
    const ::Engine::Text* text = m_Text.Get();
    return text && text->IsActiveAndEnabled();
}

const ::Engine::Font& TextLabel::Font() const {
    const ::Engine::Text* text = m_Text.Get();
    return text ? text->m_Font : kNoFont;
}

void TextLabel::SetFont(const ::Engine::Font& font) {
    ::Engine::Text* text = m_Text.Get();
    if (!text || text->m_Font == font) return;
    text->m_Font = font;
    FontChanged.Invoke();
}

::Engine::FontStyle TextLabel::FontStyle() const {
    const ::Engine::Text* text = m_Text.Get();
    return text && text->m_Bold ? ::Engine::FontStyle::Bold : ::Engine::FontStyle::Normal;
}

const ::Engine::GameObject* TextLabel::Context() const {
    const ::Engine::Text* text = m_Text.Get();
    return text ? &text->GetGameObject() : nullptr;
}

void TextLabel::ApplyScale(float scale) {
    if (::Engine::Text* text = m_Text.Get()) text->m_FontScale = scale;
}

void TextLabel::SetText(const std::string& shown) {
    ::Engine::Text* text = m_Text.Get();
    if (!text) return;
    text->m_Text = shown;
    text->m_Fitted = true;
}

::Engine::FontMetrics* TextLabel::Metrics() const {
    const ::Engine::Text* text = m_Text.Get();
    if (!text) return nullptr;
    auto* ui = text->GetRuntime().GetSystem<::Engine::UISystem>();
    return ui ? &ui->Fonts() : nullptr;
}

}  // namespace Vestra::Localization
