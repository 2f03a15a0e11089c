#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "screens/CoinCountLabel.h"
#include "tests/screens/LabelText.h"
#include "tests/screens/ScreensTestWorld.h"

namespace {

using Tarvo::Tech::CoinCountLabel;

// Counts split into the key of their unit and the whole and tenth digits the translation places:
// truncated to a tenth that is left out when zero, or always to a rounded tenth.
TEST(CoinCountLabel, CountsAreShownThroughTheKeyOfTheirUnit) {
    ScreensTesting::ScreensWorld world;
    Engine::Text& text = world.Runtime().CreateGameObject("Coins").AddComponent<Engine::Text>();
    struct Case {
        float value;
        const char* truncated;
        const char* oneDecimal;
    };
    const Case cases[] = {
        {0, "0", "0"},
        {999, "999", "999"},
        {1000, "number_thousands(1)", "number_thousands_decimal(1, 0)"},
        {1299, "number_thousands_decimal(1, 2)", "number_thousands_decimal(1, 3)"},
        {1999, "number_thousands_decimal(1, 9)", "number_thousands_decimal(2, 0)"},
        {999999, "number_thousands_decimal(999, 9)", "number_thousands_decimal(1000, 0)"},
        {1000000, "number_millions(1)", "number_millions_decimal(1, 0)"},
        {3450000, "number_millions_decimal(3, 4)", "number_millions_decimal(3, 5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CoinCountLabel::Show(text, c.value);
        EXPECT_EQ(Fixtures::LabelText(text), c.truncated);
        CoinCountLabel::ShowOneDecimal(text, static_cast<int>(c.value));
        EXPECT_EQ(Fixtures::LabelText(text), c.oneDecimal);
    }
}

}  // namespace
