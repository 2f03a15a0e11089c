#pragma once
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace Engine {

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// A label. Sizes are in canvas units; the front-end lays the glyphs out.
class Text : public Graphic {
public:
    Text() : Graphic(false) { m_Color = Color::FromBytes(50, 50, 50); }

    std::string m_Text;
    int m_FontSize = 14;
    TextAlignment m_Alignment = TextAlignment::UpperLeft;
    bool m_Bold = false;
    bool m_Wrap = true;
    // Shrinks or grows the font within these bounds to fit the rect.
    bool m_BestFit = false;
    int m_MinFontSize = 10;
    int m_MaxFontSize = 40;

    // The faces it is drawn with; empty: the UI font.
    Font m_Font;
    float m_LineSpacing = 1;
    // Set by a fitted label: m_Text is laid out already (visual order, left to right, lines
    // broken at '\n') and drawn as given at m_FontSize times m_FontScale.
    bool m_Fitted = false;
    float m_FontScale = 1;
};

}  // namespace Engine
