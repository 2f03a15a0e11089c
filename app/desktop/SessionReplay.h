#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/desktop/DesktopInput.h"

namespace Salon::Desktop {

// A window session's input by step, with the seed it ran on.
struct RecordedSession {
    uint64_t seed = 1;
    std::vector<RecordedInput> input;
};

void SaveRecordedInput(const std::vector<RecordedInput>& input, const std::filesystem::path& path, uint64_t seed);
// None, with the reason in `error` naming the file and the entry, when the file is unreadable.
std::optional<RecordedSession> LoadRecordedInput(const std::filesystem::path& path, std::string& error);

// Plays a recorded window session headless, step for step, and prints the headless summary. It
// repeats the session exactly when started on the saved state the session started from.
int RunReplay(const char* executable, const Options& options);

}  // namespace Salon::Desktop
