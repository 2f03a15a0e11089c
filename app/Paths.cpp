/*
 * Works out the folders the game reads from and writes to, using the environment and the location
 * of the binary, and creates the writable one on request.
 */
#include "app/Paths.h"

#include <cstdlib>
#include <system_error>

namespace Salon {

namespace fs = std::filesystem;

fs::path DefaultDataDirectory() {
    // An unset, empty or relative value is passed over.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "salon";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/salon";
    return fs::current_path() / "salon-data";
}

std::optional<fs::path> FindContentDirectory(const fs::path& executable) {
    std::error_code ec;
    // Symlinks are resolved first, so a linked binary still finds the content beside the real one.
    fs::path exe = fs::canonical(executable, ec);
    if (ec) exe = fs::absolute(executable, ec);
    fs::path dir = exe.parent_path();
    // For /opt/bin/salon this tries /opt/bin/content, /opt/content, then /opt/share/salon/content;
    // the first one holding scenes/build.json wins.
    for (const fs::path& candidate : {dir / "content", dir.parent_path() / "content", dir.parent_path() / "share/salon/content"}) {
        if (fs::is_regular_file(candidate / "scenes/build.json", ec)) return candidate;
    }
    return std::nullopt;
}

bool EnsureDirectory(const fs::path& dir, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        error = "cannot create data directory " + dir.string() + ": " + (ec ? ec.message() : "not a directory");
        return false;
    }
    return true;
}

}  // namespace Salon
