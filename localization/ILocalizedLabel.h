#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Font.h"

namespace Engine {
class FontMetrics;
class GameObject;
}  // namespace Engine

namespace Vestra::Localization {

// The widget a label controller lays out: its box, font and size, and where the laid-out text
// goes. Lengths are in the units of the box; the measures come from Metrics() at FontSize().
class ILocalizedLabel {
public:
    virtual ~ILocalizedLabel() = default;

    ::Engine::Event<> FontChanged;

    virtual float MaximumWidth() const = 0;
    virtual float MaximumHeight() const = 0;
    virtual float LineSpacing() const = 0;
    virtual int FontSize() const = 0;
    // Whether the text is fitted to the box (wrapped and shrunk) or left to overflow.
    virtual bool Resize() const = 0;
    virtual bool IsActive() const = 0;
    virtual bool SupportRichText() const = 0;
    virtual bool AlwaysApplyBiDi() const = 0;
    virtual void SetAlwaysApplyBiDi(bool apply) = 0;
    virtual const ::Engine::Font& Font() const = 0;
    // Raises FontChanged when the font is another one.
    virtual void SetFont(const ::Engine::Font& font) = 0;
    virtual ::Engine::FontStyle FontStyle() const = 0;
    // The scene object named in the label's log messages; none for a label without one.
    virtual const ::Engine::GameObject* Context() const = 0;
    // Box units per measured pixel.
    virtual float FontPixelScale() const = 0;
    virtual void ApplyScale(float scale) = 0;
    virtual void SetText(const std::string& text) = 0;
    virtual void Updated() = 0;

    // How the label's font is measured; none while the label has no measures (no UI).
    virtual ::Engine::FontMetrics* Metrics() const = 0;
};

}  // namespace Vestra::Localization
