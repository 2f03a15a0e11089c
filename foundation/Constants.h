/*
 * Gathers fixed key strings and resource paths, and declares the short formatting of counts with K
 * and M.
 */
#pragma once
#include <string>

namespace Tarvo::Tech {

// The framework's key names and resource paths.
class Constants {
public:
    // The text is the key, not the constant's name: changing the text would no longer find values
    // stored under the old one.
    static constexpr const char* KEY_CAN_PLAY_HAPTIC = "KEY_CAN_PLAY_HAPTIC";
    static constexpr const char* KEY_CAN_PLAY_SOUND = "KEY_CAN_PLAY_SOUND";
    static constexpr const char* KEY_CURRENT_LEVEL_NULBER = "KEY_CURRENT_LEVEL_NULBER";
    // The text has an HP_ prefix that the constant's name lacks, so neither can be derived from
    // the other.
    static constexpr const char* KEY_PALETTE_INDEX = "HP_KEY_PALETTE_INDEX";
    static constexpr const char* KEY_LAST_PALETTE_CHANGE_LEVEL_NUMBER = "KEY_LAST_PALETTE_CHANGE_LEVEL_NUMBER";
    static constexpr const char* KEY_COIN_COUNT = "KEY_COIN_COUNT";
    static constexpr const char* KEY_OVERRIDE_LEVEL_STRING = "KEY_OVERRIDE_LEVEL_STRING";
    static constexpr const char* KEY_HIT_PERFECT_AB_TEST_TREATMENT = "KEY_HIT_PERFECT_AB_TEST_TREATMENT";
    static constexpr const char* GAME_CONSTANT_RESOURCE_PATH = "Assets/Resources/Tarvo/GameConstant.asset";
    static constexpr const char* PALETTE_SETTINGS_RESOURCE_PATH = "Assets/Resources/Tarvo/Palettes/Settings.asset";
    // Has no trailing slash, so a file name needs a separator in front of it.
    static constexpr const char* LEVEL_RESOURCE_FOLDER = "Assets/Resources/Tarvo/Levels";
    static constexpr const char* KEY_INVENTORY_BOUGHT = "KEY_INVENTORY_BOUGHT";
    static constexpr const char* KEY_CONVERTED_ON_SHOP_ONCE = "KEY_CONVERTED_ON_SHOP_ONCE";
    static constexpr const char* KEY_INVENTORY_CURRENT_ITEM_ID = "KEY_INVENTORY_CURRENT_ITEM_ID";

    // Short text of a count: 999 -> "999", 1999 -> "1.9K" (cut, not rounded), 1000000 -> "1M".
    static std::string GetCointCountAsString(float displayValue);
};

}  // namespace Tarvo::Tech
