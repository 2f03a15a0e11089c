#pragma once
#include <filesystem>

namespace Engine {

// A rename is durable only once the folder holding the new name is on disk too.
class FileSync {
public:
    // fsync of the folder that holds `file`; false with errno set when it failed.
    static bool FolderOf(const std::filesystem::path& file);
};

}  // namespace Engine
