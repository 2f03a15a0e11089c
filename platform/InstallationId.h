#pragma once
#include <string>

namespace Engine {
class Runtime;
}

namespace Platform {

// A random identifier that a stand-in keeps for the life of the installation: read from its file
// in the data directory, or made and written atomically, so a crash leaves either no file (a new
// id next start) or the whole id. The digits come from a generator seeded from the run's seed and
// the file's name, so making one leaves the game's own sequence as it was.
class InstallationId {
public:
    // `hexDigits` random hexadecimal digits the first time; the kept text afterwards.
    static std::string ReadOrCreate(Engine::Runtime& runtime, const char* fileName, int hexDigits);
};

}  // namespace Platform
