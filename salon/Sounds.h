/*
 * Declares the sound identifiers and the name table through which both JSON directions go.
 */
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>

#include "engine/base/EnumNames.h"

namespace Tarvo::Tech {

// The numbers are fixed explicitly because JSON may hold them in place of names: 2 reads as Catch,
// so renumbering would change what existing data means. A new sound also needs an entry in
// kSoundNames.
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

inline constexpr auto kSoundNames = Engine::MakeEnumNames<Sounds>(
    "sound", {{"BlowingSound", Sounds::BlowingSound}, {"Aaaahhh", Sounds::Aaaahhh}, {"Catch", Sounds::Catch},
              {"SlicedBot", Sounds::SlicedBot}, {"ArrowRelease", Sounds::ArrowRelease}, {"ArrowHit", Sounds::ArrowHit},
              {"GunShot", Sounds::GunShot}, {"CrateBreak", Sounds::CrateBreak},
              {"GoldChestBreak", Sounds::GoldChestBreak}, {"GameOver", Sounds::GameOver}},
    "unknown sound");

// Written by name ("Catch") or by value; anything else is an error naming the value.
void to_json(nlohmann::json& j, Sounds sound);
void from_json(const nlohmann::json& j, Sounds& sound);

}  // namespace Tarvo::Tech
