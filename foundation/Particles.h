#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"

namespace Tarvo::Tech {

// The particle effects that palettes dress and the particle manager plays.
enum class Particles : int32_t { Confetti = 0, DebuffHit = 1, Haircut_Drop = 2, Hair_Dyeing = 3, Upgrade = 4 };

inline constexpr auto kParticlesNames = Engine::MakeEnumNames<Particles>(
    "particle effect", {{"Confetti", Particles::Confetti},
                        {"DebuffHit", Particles::DebuffHit},
                        {"Haircut_Drop", Particles::Haircut_Drop},
                        {"Hair_Dyeing", Particles::Hair_Dyeing},
                        {"Upgrade", Particles::Upgrade}},
    "unknown particle");

}  // namespace Tarvo::Tech
