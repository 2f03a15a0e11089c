#pragma once
#include <cstdint>

#include "engine/core/FieldCodec.h"

namespace Tarvo::Tech::IdleArcade {

// The things the player can upgrade; the member names are also their save keys.
enum class Upgradable : int32_t {
    CASHIER = 0,
    STYLIST_1 = 1,
    STYLIST_2 = 2,
    HAIRCUT_FEMALE = 3,
    HAIRCUT_MALE = 4,
    PLAYER = 5,
    HAIR_DYE = 6,
    STACK_SIZE = 7,
};

inline constexpr auto kUpgradableNames = Engine::MakeEnumNames<Upgradable>(
    "upgradable", {{"CASHIER", Upgradable::CASHIER},
                   {"STYLIST_1", Upgradable::STYLIST_1},
                   {"STYLIST_2", Upgradable::STYLIST_2},
                   {"HAIRCUT_FEMALE", Upgradable::HAIRCUT_FEMALE},
                   {"HAIRCUT_MALE", Upgradable::HAIRCUT_MALE},
                   {"PLAYER", Upgradable::PLAYER},
                   {"HAIR_DYE", Upgradable::HAIR_DYE},
                   {"STACK_SIZE", Upgradable::STACK_SIZE}});

// Every member, in declaration order.
inline constexpr auto kAllUpgradables = kUpgradableNames.Values();

}  // namespace Tarvo::Tech::IdleArcade

// Scene files name an upgradable ("STYLIST_1") or give its value (1).
template <>
struct Engine::FieldCodec<Tarvo::Tech::IdleArcade::Upgradable>
    : Engine::NamedEnumCodec<Tarvo::Tech::IdleArcade::kUpgradableNames> {};
