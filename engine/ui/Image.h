#pragma once
#include <memory>
#include <string>

#include "engine/base/Vector2.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class Texture;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// m_FillOrigin values per fill method.
enum class OriginHorizontal { Left, Right };
enum class OriginVertical { Bottom, Top };
enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
enum class Origin180 { Bottom, Left, Top, Right };
enum class Origin360 { Bottom, Right, Top, Left };

// Whether a point (0..1 across the rect, y up) lies in the filled area.
// Radial fills sweep from their origin: Radial360 turns about the centre starting at the origin
// side, Radial180 about the middle of the origin edge, Radial90 about the origin corner.
// Clockwise, a sweep short of full starts from the edge that is counter-clockwise-most, so a
// bottom-origin Radial180 fills like a gauge from the left and a top-origin Radial360 like a clock.
bool FillContains(FillMethod method, int origin, bool clockwise, float amount, Vector2 point);

// A texture, a picture (by name) or a plain colour rectangle.
class Image : public Graphic {
public:
    Image() : Graphic(true) {}

    std::string m_Sprite;  // picture name; empty draws a plain colour rect
    std::shared_ptr<const Texture> m_Texture;  // drawn instead of the named picture when set
    ImageType m_Type = ImageType::Simple;
    FillMethod m_FillMethod = FillMethod::Radial360;
    int m_FillOrigin = 0;
    bool m_FillClockwise = true;
    bool m_PreserveAspect = false;

    float FillAmount() const { return m_FillAmount; }
    void SetFillAmount(float amount) { m_FillAmount = amount < 0 ? 0.f : (amount > 1 ? 1.f : amount); }
    // Whether the drawn picture covers this point of the rect (always, unless filled).
    bool IsFilledAt(Vector2 normalized) const;

private:
    float m_FillAmount = 1;
};

}  // namespace Engine
