/*
 * Checks that character lookup and glyph widths follow the coverage set for each font family,
 * including fallback along a chain.
 */
#include <gtest/gtest.h>

#include "engine/ui/FixedFontMetrics.h"

namespace {

// The headless metrics measure what tests and headless labels lay out.
TEST(FixedFontMetrics, MeasuresByCoverage) {
    Engine::FixedFontMetrics metrics;
    metrics.SetCoverage("Latin Only", {{0x20, 0x7E}});
    const Engine::Font latin({"Latin Only"});
    // The second family has no coverage set and still supplies the Arabic letter that the first
    // one lacks.
    const Engine::Font chain({"Latin Only", "Everything"});
    EXPECT_TRUE(metrics.HasCharacter(latin, U'a'));
    EXPECT_FALSE(metrics.HasCharacter(latin, U'\u0628'));
    EXPECT_TRUE(metrics.HasCharacter(chain, U'\u0628'));
    // At size 20 a Latin letter advances half the size, 10, and a Chinese character the full 20.
    EXPECT_FLOAT_EQ(metrics.Glyph(chain, U'a', 20, Engine::FontStyle::Normal).advance, 10.f);
    EXPECT_FLOAT_EQ(metrics.Glyph(chain, U'\u4E2D', 20, Engine::FontStyle::Normal).advance, 20.f);
    EXPECT_FALSE(metrics.Glyph(latin, U'\u0628', 20, Engine::FontStyle::Normal).found);
}

}  // namespace
