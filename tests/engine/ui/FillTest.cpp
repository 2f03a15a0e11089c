/*
 * Checks which points of an image a partial fill covers, and how Image applies its fill amount.
 * The first test runs a table through the free function FillContains, which needs no image or
 * runtime. The second goes through Image, where the image type decides whether the amount counts
 * at all.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"

namespace {

using Engine::FillContains;
using Engine::FillMethod;
using Engine::Vector2;

// One query and its expected answer. The point is in fractions of the rect, with (0, 0) at the
// bottom left and y going up.
struct FillCase {
    const char* name;
    FillMethod method;
    // The meaning depends on the method: 0 is the left side for Horizontal, but the bottom for
    // Vertical, Radial360 and Radial180, and the bottom-left corner for Radial90.
    int origin;
    bool clockwise;
    float amount;
    Vector2 point;
    bool inside;
};

TEST(ImageFill, PointsInsideLinearAndRadialFills) {
    // Radial fills sweep from the origin. Three quarters clockwise from the right pass the bottom
    // and the left and stop at the top, so the upper left is inside and the upper right is not.
    // Radial90 turns about a corner: from the bottom left, clockwise starts at the left edge, and
    // half of it is 45 degrees. The point (0.2, 0.8) lies about 14 degrees from that edge, (0.8,
    // 0.2) about 76.
    const FillCase cases[] = {
        {"left fill, inside", FillMethod::Horizontal, 0, true, 0.5f, {0.25f, 0.5f}, true},
        {"left fill, beyond", FillMethod::Horizontal, 0, true, 0.5f, {0.75f, 0.5f}, false},
        {"right fill, inside", FillMethod::Horizontal, 1, true, 0.5f, {0.75f, 0.5f}, true},
        {"right fill, beyond", FillMethod::Horizontal, 1, true, 0.5f, {0.25f, 0.5f}, false},
        {"bottom fill, inside", FillMethod::Vertical, 0, true, 0.3f, {0.5f, 0.2f}, true},
        {"bottom fill, beyond", FillMethod::Vertical, 0, true, 0.3f, {0.5f, 0.4f}, false},
        {"top fill, inside", FillMethod::Vertical, 1, true, 0.3f, {0.5f, 0.8f}, true},
        {"clock from top, first quarter", FillMethod::Radial360, 2, true, 0.25f, {0.75f, 0.75f}, true},
        {"clock from top, last quarter", FillMethod::Radial360, 2, true, 0.25f, {0.25f, 0.75f}, false},
        {"clock from top, second quarter", FillMethod::Radial360, 2, true, 0.25f, {0.75f, 0.25f}, false},
        {"anticlockwise from top", FillMethod::Radial360, 2, false, 0.25f, {0.25f, 0.75f}, true},
        {"anticlockwise from top, right side", FillMethod::Radial360, 2, false, 0.25f, {0.75f, 0.75f}, false},
        {"clockwise half from bottom: left", FillMethod::Radial360, 0, true, 0.5f, {0.25f, 0.5f}, true},
        {"clockwise half from bottom: right", FillMethod::Radial360, 0, true, 0.5f, {0.75f, 0.5f}, false},
        {"three quarters from right, upper left", FillMethod::Radial360, 1, true, 0.75f, {0.25f, 0.75f}, true},
        {"three quarters from right, upper right", FillMethod::Radial360, 1, true, 0.75f, {0.75f, 0.75f}, false},
        {"gauge from bottom, left", FillMethod::Radial180, 0, true, 0.5f, {0.25f, 0.25f}, true},
        {"gauge from bottom, right", FillMethod::Radial180, 0, true, 0.5f, {0.75f, 0.25f}, false},
        {"gauge from bottom, anticlockwise", FillMethod::Radial180, 0, false, 0.5f, {0.75f, 0.25f}, true},
        {"half from left edge, top", FillMethod::Radial180, 1, true, 0.5f, {0.5f, 0.9f}, true},
        {"half from left edge, bottom", FillMethod::Radial180, 1, true, 0.5f, {0.5f, 0.1f}, false},
        {"corner bottom-left, near its left edge", FillMethod::Radial90, 0, true, 0.5f, {0.2f, 0.8f}, true},
        {"corner bottom-left, near its bottom edge", FillMethod::Radial90, 0, true, 0.5f, {0.8f, 0.2f}, false},
        {"corner bottom-left anticlockwise", FillMethod::Radial90, 0, false, 0.5f, {0.8f, 0.2f}, true},
        {"corner top-right, near its right edge", FillMethod::Radial90, 2, true, 0.5f, {0.9f, 0.1f}, true},
        {"corner top-right, near its top edge", FillMethod::Radial90, 2, true, 0.5f, {0.1f, 0.9f}, false},
        {"empty", FillMethod::Radial360, 0, true, 0, {0.5f, 0.5f}, false},
        {"full", FillMethod::Radial90, 3, true, 1, {0, 1}, true},
        {"outside the rect", FillMethod::Horizontal, 0, true, 1, {1.2f, 0.5f}, false},
    };
    for (const FillCase& c : cases)
        EXPECT_EQ(FillContains(c.method, c.origin, c.clockwise, c.amount, c.point), c.inside) << c.name;
}

TEST(ImageFill, AmountIsClampedAndSimpleImagesAreWhole) {
    Engine::Image image;
    image.SetFillAmount(1.5f);
    EXPECT_EQ(image.FillAmount(), 1.f);
    image.SetFillAmount(-2);
    EXPECT_EQ(image.FillAmount(), 0.f);
    EXPECT_TRUE(image.IsFilledAt({0.5f, 0.5f}));  // simple: the fill does not apply
    // The amount is still 0 from the clamp above, so the change of type alone turns the same point
    // from filled to empty.
    image.m_Type = Engine::ImageType::Filled;
    EXPECT_FALSE(image.IsFilledAt({0.5f, 0.5f}));
}

}  // namespace
