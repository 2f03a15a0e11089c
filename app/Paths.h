#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace Salon {

// Where the game keeps saves: $XDG_DATA_HOME/salon, else ~/.local/share/salon.
std::filesystem::path DefaultDataDirectory();
// The content folder installed next to the binary (or in ../share/salon), found without a setting.
std::optional<std::filesystem::path> FindContentDirectory(const std::filesystem::path& executable);
// Creates the folder if needed; false with a message naming it when that fails.
bool EnsureDirectory(const std::filesystem::path& dir, std::string& error);

}  // namespace Salon
