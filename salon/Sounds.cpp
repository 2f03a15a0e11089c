/*
 * Converts a sound to and from JSON through the shared name table; from_json throws
 * std::invalid_argument, quoting the value, when the read fails.
 */
#include "salon/Sounds.h"

#include <stdexcept>
#include <string>

#include "engine/core/FieldCodec.h"

namespace Tarvo::Tech {

void to_json(nlohmann::json& j, Sounds sound) { j = std::string(kSoundNames.ToName(sound)); }

void from_json(const nlohmann::json& j, Sounds& sound) {
    Engine::FieldContext ctx;
    if (!Engine::ReadNamedEnum(j, sound, kSoundNames, ctx)) throw std::invalid_argument("not a sound: " + j.dump());
}

}  // namespace Tarvo::Tech
