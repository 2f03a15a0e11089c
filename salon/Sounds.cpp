/*
 * Converts sounds to names and back, and to and from JSON, with one name table behind all the
 * conversions.
 */
#include "salon/Sounds.h"

#include <array>
#include <stdexcept>
#include <string>

namespace Tarvo::Tech {

namespace {
// A name's index is its enumerator's value, so the order must match Sounds: Catch is 2 and sits
// third.
constexpr std::array<std::string_view, 10> kNames{"BlowingSound", "Aaaahhh", "Catch", "SlicedBot", "ArrowRelease",
                                                  "ArrowHit", "GunShot", "CrateBreak", "GoldChestBreak", "GameOver"};
}  // namespace

std::string_view SoundName(Sounds sound) {
    // A negative value wraps to a huge size_t, so the upper bound test rejects it too.
    const auto index = static_cast<size_t>(sound);
    return index < kNames.size() ? kNames[index] : std::string_view("unknown sound");
}

std::optional<Sounds> SoundFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Sounds>(i);
    return std::nullopt;
}

void to_json(nlohmann::json& j, Sounds sound) { j = std::string(SoundName(sound)); }

void from_json(const nlohmann::json& j, Sounds& sound) {
    if (j.is_string()) {
        if (auto named = SoundFromName(j.get<std::string>())) {
            sound = *named;
            return;
        }
    } else if (j.is_number_integer()) {
        const auto value = j.get<int64_t>();
        // 3 gives SlicedBot; 10 and -1 fall through to the throw, as do 3.0 and an unknown name.
        if (value >= 0 && value < static_cast<int64_t>(kNames.size())) {
            sound = static_cast<Sounds>(value);
            return;
        }
    }
    throw std::invalid_argument("not a sound: " + j.dump());
}

}  // namespace Tarvo::Tech
