/*
 * Converts upgradables to and from their names and numbers. The lookups go by position: entry i of
 * kNames, entry i of kAllUpgradables and the enum value i must mean the same member.
 */
#include "idle_arcade/Upgradable.h"

namespace Tarvo::Tech::IdleArcade {

namespace {
// A name too many fails to compile, but one too few leaves an empty entry at the end.
constexpr std::array<std::string_view, kAllUpgradables.size()> kNames = {
    "CASHIER", "STYLIST_1", "STYLIST_2", "HAIRCUT_FEMALE", "HAIRCUT_MALE", "PLAYER", "HAIR_DYE", "STACK_SIZE",
};
}  // namespace

std::string_view UpgradableName(Upgradable upgradable) {
    // Signed and wide, so a negative value is caught before the cast to size_t.
    const auto index = static_cast<int64_t>(upgradable);
    if (index < 0 || index >= static_cast<int64_t>(kNames.size())) return "UNKNOWN";
    return kNames[static_cast<size_t>(index)];
}

std::optional<Upgradable> UpgradableFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return kAllUpgradables[i];
    return std::nullopt;
}

// With eight members, 7 gives STACK_SIZE while 8 and -1 give nothing.
std::optional<Upgradable> UpgradableFromValue(int64_t value) {
    if (value < 0 || value >= static_cast<int64_t>(kAllUpgradables.size())) return std::nullopt;
    return kAllUpgradables[static_cast<size_t>(value)];
}

}  // namespace Tarvo::Tech::IdleArcade
