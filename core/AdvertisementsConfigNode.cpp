#include "core/AdvertisementsConfigNode.h"

#include <fmt/format.h>

#include "engine/base/Random.h"
#include "engine/core/Runtime.h"

namespace Vestra::Advertisements {

AdvertisingIdentifierStatus AdvertisementsConfigNode::EditorDefault() {
    // A generator of its own, seeded from the run's: making a node shifts none of the game's draws.
    ::Engine::Runtime* runtime = ::Engine::Runtime::Current();
    ::Engine::Random random(runtime ? runtime->GetRandom().Seed() * 0x9E3779B97F4A7C15ull + 0xAD5ull : 0xAD5ull);
    const uint64_t high = random.NextU64(), low = random.NextU64();
    // Version 4, variant 1, as a newly generated GUID.
    const uint64_t a = (high & 0xFFFFFFFFFFFF0FFFull) | 0x4000ull;
    const uint64_t b = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    const std::string guid = fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", a >> 32, (a >> 16) & 0xFFFF,
                                         a & 0xFFFF, b >> 48, b & 0xFFFFFFFFFFFFull);
    return AdvertisingIdentifierStatus(guid, "", true);
}

}  // namespace Vestra::Advertisements
