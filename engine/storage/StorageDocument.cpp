/*
 * Wraps JSON bodies in a one-line header with version, length and checksum, and checks all of
 * these when reading back. Load() runs the recovery: it tries the main file, then the .bak, and
 * falls back to an empty object, reporting the path taken as a LoadOutcome. It both reads and
 * changes files (temporaries, .corrupt copies, the restored file), so no writer may be working on
 * the same path meanwhile.
 */
#include "engine/storage/StorageDocument.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"

#include <array>
#include <charconv>
#include <stdexcept>

namespace Engine {

namespace {

constexpr std::string_view kMagic = "SALONSTORE";
constexpr int kVersion = 1;
// The longest header Wrap() can produce fits: 10 for the magic, 1 for the version, 20 for a 64-bit
// length, 8 for the checksum, 3 spaces and the newline make 43.
constexpr size_t kMaxHeader = 64;

// Precomputes the effect of eight single-bit CRC steps for every byte value. Entry 128, for
// example, shifts right seven times down to 1, and the eighth step then yields 0xEDB88320.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// Splits off the next space-separated field of the header.
std::string_view NextField(std::string_view& line) {
    size_t end = line.find(' ');
    std::string_view field = line.substr(0, end);
    // Without a further space the rest becomes empty, which Decode() uses to see that no field is
    // left over. Two spaces in a row give an empty field, which ParseNumber() rejects.
    line = end == std::string_view::npos ? std::string_view{} : line.substr(end + 1);
    return field;
}

template <typename T>
bool ParseNumber(std::string_view text, T& value, int base = 10) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be used up: "12x", an empty field and a number too large for T all fail.
    return ec == std::errc{} && end == text.data() + text.size() && !text.empty();
}

// One read attempt with its verdict. Status Ok without a body means that the bytes were read but
// are damaged, which Load() treats differently from a file that could not be read.
struct Checked {
    ReadStatus status = ReadStatus::Missing;
    std::optional<nlohmann::json> body;
    std::string reason;  // why body is empty when the file was read
};

Checked ReadChecked(const AtomicFile& file, const StorageDocument::ShapeCheck& check) {
    Checked result;
    ReadResult read = file.Read();
    result.status = read.status;
    if (read.status != ReadStatus::Ok) {
        result.reason = read.error;
        return result;
    }
    result.body = StorageDocument::Decode(read.bytes, result.reason);
    if (result.body && check) {
        result.reason = check(*result.body);
        // A body of the wrong shape is dropped, so callers handle it just like a damaged file.
        if (!result.reason.empty()) result.body.reset();
    }
    return result;
}

}  // namespace

// The common reflected CRC-32, one table lookup per byte. The text "123456789" gives 0xCBF43926
// and empty input gives 0. Stored files depend on this result, so changing it would make them fail
// their check.
uint32_t StorageDocument::Crc32(std::string_view bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::string StorageDocument::Encode(const nlohmann::json& body) {
    std::string error;
    std::optional<std::string> text = JsonText::Dump(body, error);
    if (!text) throw std::length_error("the body is " + error);
    return Wrap(*text);
}

std::string StorageDocument::Wrap(std::string_view bodyText) {
    // The length counts bytes of the body without the header, so the body {} is written with
    // length 2. The checksum is padded to 8 hex digits.
    std::string out = fmt::format("{} {} {} {:08x}\n", kMagic, kVersion, bodyText.size(), Crc32(bodyText));
    out += bodyText;
    return out;
}

std::optional<nlohmann::json> StorageDocument::Decode(std::string_view bytes, std::string& reason) {
    if (bytes.empty()) {
        reason = "empty file";
        return std::nullopt;
    }
    // The search is bounded, so a large foreign file is turned down without scanning all of it.
    size_t newline = bytes.substr(0, kMaxHeader).find('\n');
    if (newline == std::string_view::npos) {
        reason = "no header line";
        return std::nullopt;
    }
    std::string_view header = bytes.substr(0, newline);
    std::string_view body = bytes.substr(newline + 1);
    int version = 0;
    size_t length = 0;
    uint32_t crc = 0;
    if (NextField(header) != kMagic || !ParseNumber(NextField(header), version)) {
        reason = "not a store file (bad header)";
        return std::nullopt;
    }
    // Checked before the remaining fields, so a file of another version is reported as such even
    // if the rest of its header is laid out differently.
    if (version != kVersion) {
        reason = fmt::format("unsupported format version {}", version);
        return std::nullopt;
    }
    // NextField() consumes the header from the left, so these calls must keep the order in which
    // Wrap() writes the fields. A fifth field makes the header malformed.
    if (!ParseNumber(NextField(header), length) || !ParseNumber(NextField(header), crc, 16) || !header.empty()) {
        reason = "malformed header";
        return std::nullopt;
    }
    // Catches a cut-off or extended file before the checksum is computed, and gives a more telling
    // reason.
    if (body.size() != length) {
        reason = fmt::format("length mismatch: header says {} bytes, file holds {}", length, body.size());
        return std::nullopt;
    }
    if (Crc32(body) != crc) {
        reason = "checksum mismatch";
        return std::nullopt;
    }
    std::string error;
    std::optional<nlohmann::json> parsed = JsonText::Parse(body, error);
    if (!parsed) {
        reason = "body is not valid JSON: " + error;
        return std::nullopt;
    }
    // Stores read the body by key, so a valid array or number is refused as well.
    if (!parsed->is_object()) {
        reason = fmt::format("top level is {}, not an object", parsed->type_name());
        return std::nullopt;
    }
    return parsed;
}

LoadedDocument StorageDocument::Load(const std::filesystem::path& path, const ShapeCheck& check) {
    LoadedDocument result;
    AtomicFile file(path);
    std::string error;
    // Nothing writes this file while it loads, so any temporary is a kill's leftover.
    if (!file.RemoveTemporaries(error)) Log::Warning("storage: {}", error);
    Checked main = ReadChecked(file, check);
    if (main.body) {
        result.body = std::move(*main.body);
        result.outcome = LoadOutcome::Loaded;
        return result;
    }
    // The bytes were readable but wrong, so a copy is kept for inspection before the file is
    // replaced or removed below. A file that could not be read is left out of this.
    if (main.status == ReadStatus::Ok) {
        std::string corrupt = file.WithSuffix(".corrupt").string();
        if (file.CopyAside(".corrupt", error))
            Log::Warning("storage: {} is damaged ({}); moved aside to {}", path.string(), main.reason, corrupt);
        else
            Log::Warning("storage: {} is damaged ({}); could not keep a copy: {}", path.string(), main.reason, error);
    } else if (main.status == ReadStatus::Failed) {
        Log::Error("storage: {}; trying its backup", main.reason);
    }

    // Removal deletes the backup before the file, so a backup without its file is a lost file.
    AtomicFile backup(file.BackupPath());
    Checked fallback = ReadChecked(backup, check);
    if (fallback.body) {
        // Rewriting the main file from the backup ends the damaged state even if we crash later.
        if (!file.Write(Encode(*fallback.body), false, error))
            Log::Error("storage: could not restore {} from its backup: {}", path.string(), error);
        Log::Warning("storage: {} is {}; restored from its backup {}", path.string(),
                     main.status == ReadStatus::Missing  ? "missing"
                     : main.status == ReadStatus::Failed ? "unreadable"
                                                         : "damaged", backup.Path().string());
        result.body = std::move(*fallback.body);
        result.outcome = LoadOutcome::RestoredFromBackup;
        return result;
    }
    // Neither file exists, as on a first start: the result keeps its defaults, an empty object and
    // Missing, and nothing is logged.
    if (fallback.status == ReadStatus::Missing && main.status == ReadStatus::Missing) return result;
    if (fallback.status != ReadStatus::Missing) {
        Log::Warning("storage: backup {} is unusable too ({})", backup.Path().string(), fallback.reason);
        // The copy of the backup ends in ".bak.corrupt", so it does not overwrite the ".corrupt"
        // copy of the main file.
        if (!backup.CopyAside(".corrupt", error)) Log::Warning("storage: {}", error);
    }
    if (main.status == ReadStatus::Failed) {
        // A file that could not be read may be readable later: it is left as it is.
        Log::Error("storage: {} cannot be used; starting empty", path.string());
        result.outcome = LoadOutcome::Unreadable;
        return result;
    }
    // Reached when the main file is damaged, or is missing beside an unusable backup. Removing
    // both lets the next load start as Missing instead of repeating the recovery; the .corrupt
    // copies stay.
    if (!file.Remove(error)) Log::Error("storage: {}", error);
    Log::Warning("storage: {} reset to defaults (empty)", path.string());
    result.outcome = LoadOutcome::Reset;
    return result;
}

}  // namespace Engine
