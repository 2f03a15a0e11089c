#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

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

// Every member, in declaration order.
inline constexpr std::array<Upgradable, 8> kAllUpgradables = {
    Upgradable::CASHIER,      Upgradable::STYLIST_1, Upgradable::STYLIST_2, Upgradable::HAIRCUT_FEMALE,
    Upgradable::HAIRCUT_MALE, Upgradable::PLAYER,    Upgradable::HAIR_DYE,  Upgradable::STACK_SIZE,
};

// The member's name ("STYLIST_1"); "UNKNOWN" for a value outside the enumeration.
std::string_view UpgradableName(Upgradable upgradable);
std::optional<Upgradable> UpgradableFromName(std::string_view name);
std::optional<Upgradable> UpgradableFromValue(int64_t value);

}  // namespace Tarvo::Tech::IdleArcade
