/*
 * Pins the number rules of the foundation code with tables of inputs and expected results: coin
 * text, stored key names, level looping and world index. The tests call static functions directly,
 * so no runtime is started.
 */
#include <gtest/gtest.h>

#include <climits>

#include "foundation/Constants.h"
#include "foundation/GameConstant.h"
#include "foundation/GameController.h"
#include "foundation/Helper.h"

using namespace Tarvo::Tech;

// The digits are cut, not rounded: 1999 is 1.9K, and 999999 stays 999.9K rather than becoming 1M.
TEST(Constants, CoinTextIsTheShortestDecimalCutAfterOneDigit) {
    struct Case {
        float value;
        const char* text;
    };
    for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1K"}, Case{1500, "1.5K"}, Case{1999, "1.9K"},
                          Case{12345, "12.3K"}, Case{999999, "999.9K"}, Case{1000000, "1M"},
                          Case{2560000, "2.5M"}, Case{12.5f, "12.5"}})
        EXPECT_EQ(Constants::GetCointCountAsString(c.value), c.text) << c.value;
}

// Changing one of these strings would orphan values already saved under it.
TEST(Constants, KeysAreTheStoredNames) {
    EXPECT_STREQ(Constants::KEY_PALETTE_INDEX, "HP_KEY_PALETTE_INDEX");
    EXPECT_STREQ(Constants::KEY_CURRENT_LEVEL_NULBER, "KEY_CURRENT_LEVEL_NULBER");
}

// The cycle has max - loop + 1 levels. With 20 and 2 that is 19, so 21 gives 2, 39 gives 20 and 40
// gives 2 again.
TEST(LevelResolution, LevelsPastTheLastCycleFromTheLoopPoint) {
    struct Case {
        int level, max, loop, expected;
    };
    for (const Case& c : {Case{1, 20, 2, 1}, Case{20, 20, 2, 20}, Case{21, 20, 2, 2}, Case{39, 20, 2, 20},
                          Case{40, 20, 2, 2}, Case{58, 20, 2, 20}, Case{21, 20, 1, 1}, Case{25, 20, 20, 20},
                          Case{INT_MAX, 20, 2, 2 + (INT_MAX - 2) % 19}}) {
        EXPECT_EQ(GameController::GetResolvedLevelNumber(c.level, c.max, c.loop), c.expected)
            << c.level << " of " << c.max << " looping at " << c.loop;
        EXPECT_EQ(GameConstant::GetLoopingNumber(c.level, c.max, c.loop), c.expected);
    }
}

TEST(LevelResolution, ArgumentsThatCannotLoopReturnTheNumberInsteadOfSpinning) {
    struct Case {
        int level, max, loop;
    };
    // A zero maximum, or a loop point outside 1 to the maximum, returns the level unchanged.
    for (const Case& c : {Case{21, 0, 2}, Case{21, 20, 21}, Case{21, 20, 25}, Case{21, 20, 0}, Case{21, 20, -3}})
        EXPECT_EQ(GameController::GetResolvedLevelNumber(c.level, c.max, c.loop), c.level)
            << c.level << " of " << c.max << " looping at " << c.loop;
}

TEST(LevelResolution, HelperStepsBackByMaximumMinusLoopPoint) {
    // Here the step is 20 - 2 = 18, one shorter than the cycle above, so 21 gives 3 instead of 2.
    EXPECT_EQ(Helper::GetResolvedLevelNumber(21, 20, 2), 3);
    EXPECT_EQ(Helper::GetResolvedLevelNumber(38, 20, 2), 20);
    EXPECT_EQ(Helper::GetResolvedPaletteIndex(5, 5, 2), 2);
    EXPECT_EQ(Helper::SignedAngle(270), -90);
}

// The using-declaration makes the member callable from the tests through this type.
struct WorldIndex : GameController {
    using GameController::GetWorldIndex;
};

TEST(WorldIndex, EveryLoopOfLevelsIsOneWorldWrappingAfterTheLast) {
    struct Case {
        int level, worlds, every, expected;
    };
    // The index is (level - 1) / every, modulo the worlds: 61 gives 60 / 20 = 3, which wraps to 0.
    // With zero worlds there is no wrap, and zero levels per world gives 0.
    for (const Case& c : {Case{1, 3, 20, 0}, Case{20, 3, 20, 0}, Case{21, 3, 20, 1}, Case{61, 3, 20, 0},
                          Case{45, 0, 20, 2}, Case{45, 3, 0, 0}, Case{INT_MIN, 3, 20, 0}})
        EXPECT_EQ(WorldIndex::GetWorldIndex(c.level, c.worlds, c.every), c.expected)
            << c.level << ", " << c.worlds << " worlds, every " << c.every;
}
