#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace Tarvo::Tech {

enum class Sounds : int32_t {
    BlowingSound = 0,
    Aaaahhh = 1,
    Catch = 2,
    SlicedBot = 3,
    ArrowRelease = 4,
    ArrowHit = 5,
    GunShot = 6,
    CrateBreak = 7,
    GoldChestBreak = 8,
    GameOver = 9,
};

std::string_view SoundName(Sounds sound);
std::optional<Sounds> SoundFromName(std::string_view name);

// Written by name ("Catch") or by value; anything else is an error naming the value.
void to_json(nlohmann::json& j, Sounds sound);
void from_json(const nlohmann::json& j, Sounds& sound);

}  // namespace Tarvo::Tech
