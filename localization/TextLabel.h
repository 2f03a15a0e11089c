#pragma once
#include <string>

#include "engine/base/Vector2.h"
#include "engine/core/Ref.h"
#include "localization/ILocalizedLabel.h"

namespace Engine {
class Text;
}

namespace Vestra::Localization {

// The engine's UI text element as a label a controller lays out: the box is its rect in canvas
// units, measures come from the UI system's font metrics at its font size (one canvas unit per
// measured pixel), and the laid-out text is handed over as fitted, to be drawn as given.
class TextLabel : public ILocalizedLabel {
public:
    TextLabel() = default;
    explicit TextLabel(::Engine::Text& text);

    void Bind(::Engine::Text& text);
    ::Engine::Text* Element() const;
    // The rect's width and height in canvas units (zero without an element).
    ::Engine::Vector2 Box() const;

    float MaximumWidth() const override;
    float MaximumHeight() const override;
    float LineSpacing() const override;
    int FontSize() const override;
    // Only a text on a canvas fits its rect: a world text is sized by the view it is seen in.
    bool Resize() const override;
    bool IsActive() const override;
    bool SupportRichText() const override { return false; }
    bool AlwaysApplyBiDi() const override { return m_AlwaysApplyBiDi; }
    void SetAlwaysApplyBiDi(bool apply) override { m_AlwaysApplyBiDi = apply; }
    const ::Engine::Font& Font() const override;
    void SetFont(const ::Engine::Font& font) override;
    ::Engine::FontStyle FontStyle() const override;
    const ::Engine::GameObject* Context() const override;
    float FontPixelScale() const override { return 1; }
    void ApplyScale(float scale) override;
    void SetText(const std::string& text) override;
    void Updated() override {}
    ::Engine::FontMetrics* Metrics() const override;

private:
    ::Engine::Ref<::Engine::Text> m_Text;
    bool m_AlwaysApplyBiDi = false;
};

}  // namespace Vestra::Localization
