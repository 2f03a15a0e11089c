/*
 * Returns the first line of an identifier file, or makes an identifier, writes it there and
 * returns it.
 */
#include "platform/InstallationId.h"

#include <cstdint>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Runtime.h"
#include "engine/storage/AtomicFile.h"

namespace Platform {

std::string InstallationId::ReadOrCreate(Engine::Runtime& runtime, const char* fileName, int hexDigits) {
    const auto& dir = runtime.Config().dataDirectory;
    const Engine::AtomicFile file((dir.empty() ? std::filesystem::current_path() : dir) / fileName);
    Engine::ReadResult read = file.Read();
    std::string id = read.bytes.substr(0, read.bytes.find('\n'));
    // An empty first line counts as no identifier, so a blank file is filled anew.
    if (read.status == Engine::ReadStatus::Ok && !id.empty()) return id;
    if (read.status == Engine::ReadStatus::Failed)
        Engine::Log::Warning("{}; a new identifier replaces it", read.error);
    // A generator of its own, seeded from the run's seed and the file: the game's sequence is untouched.
    uint64_t seed = runtime.GetRandom().Seed();
    // Mixes in each byte of the name, so that the name as well as the run's seed decides the
    // digits. The cast stops a negative char from setting the high bits.
    for (const char* c = fileName; *c; ++c) seed = (seed ^ static_cast<unsigned char>(*c)) * 0x100000001b3ull;
    Engine::Random random(seed);
    static constexpr char kDigits[] = "0123456789abcdef";
    id.clear();
    // The low four bits pick a digit: 0x2b gives 11, which is 'b'.
    for (int i = 0; i < hexDigits; ++i) id += kDigits[random.NextU64() & 0xf];
    std::string error;
    if (!file.Write(id + "\n", false, error))
        Engine::Log::Warning("{}; the identifier lasts this run only", error);
    return id;
}

}  // namespace Platform
