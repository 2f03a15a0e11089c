#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/core/FieldCodec.h"

namespace Engine {

// What a record does with a key it does not declare.
enum class UnknownKeys { Fail, Warn };

// Reads one record (a JSON object) of a content file by the keys it declares, then Read():
//   RecordReader(j, "config/UpgradeData.json, UpgradeConfigs[2]", ctx)
//       .Required("Upgradable", c.Upgradable, kUpgradableNames)
//       .Key("StartingCost", c.StartingCost)
//       .Read();
// Values are read by their field codecs (integers and numbers range-checked); an absent key keeps
// its field. Every fault leaves in ctx.error one message naming the place (file and record), the
// key and the reason: `<where>: "StartingCost": expected an integer, found string "cheap"`.
class RecordReader {
public:
    using ReadFn = std::function<bool(const nlohmann::json& value, FieldContext& ctx)>;
    // Reads one item of a list; `where` names it ("<where>, Key[i]") and its error stands as is.
    using ItemFn = std::function<bool(const nlohmann::json& item, const std::string& where)>;

    RecordReader(const nlohmann::json& record, std::string where, FieldContext& ctx)
        : m_Record(record), m_Where(std::move(where)), m_Ctx(ctx) {}
    // Its list readers refer back to it.
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    const std::string& Where() const { return m_Where; }
    FieldContext& Context() const { return m_Ctx; }
    // Names the record once one of its keys has told what it is: "UpgradeConfigs[2] (STYLIST_2)".
    void Name(std::string_view name) { m_Where.append(" (").append(name).append(")"); }

    // Unknown keys fail the record before anything is read, or are logged after it (so the
    // warning carries the record's Name()).
    RecordReader& Unknown(UnknownKeys policy) {
        m_Unknown = policy;
        return *this;
    }

    template <typename T>
    RecordReader& Key(std::string_view key, T& field) {
        return Add(key, false, CodecFor(field));
    }
    template <typename T>
    RecordReader& Required(std::string_view key, T& field) {
        return Add(key, true, CodecFor(field));
    }
    // An enumeration by member name or by value.
    template <typename E, size_t N>
    RecordReader& Key(std::string_view key, E& field, const EnumNames<E, N>& names) {
        return Add(key, false, NamesFor(field, names));
    }
    template <typename E, size_t N>
    RecordReader& Required(std::string_view key, E& field, const EnumNames<E, N>& names) {
        return Add(key, true, NamesFor(field, names));
    }
    // A key of a shape no codec reads; `read` leaves its reason in ctx.error.
    RecordReader& Custom(std::string_view key, ReadFn read, bool required = false) {
        return Add(key, required, std::move(read));
    }
    // A list of records (absent: none), each read by `read` with its own reader.
    RecordReader& Records(std::string_view key, ItemFn read, bool required = false);
    // A step run in order with the keys: a check across keys, or a Name().
    RecordReader& Then(std::function<bool()> step);

    // False, with ctx.error set, at the first fault.
    bool Read();

    // Always false, so a step can `return Fail(...)`.
    bool Fail(std::string_view key, const std::string& reason) const;
    bool Fail(const std::string& reason) const;
    void Warn(std::string_view key, const std::string& reason) const;

    // Opens a field that names a content file ("palettes/Rose", ".json" optional) or holds the
    // record inline: its tree and its source, the relative file name or `inlineSource`.
    static bool Open(const nlohmann::json& j, FieldContext& ctx, std::string_view what, const std::string& inlineSource,
                     nlohmann::json& tree, std::string& source);
    // Parses <content>/<path> (".json" optional); `source` becomes the relative file name read.
    static std::optional<nlohmann::json> LoadContent(const std::filesystem::path& contentDirectory,
                                                     std::string_view path, std::string& source, std::string& error);
    // The same in the loading runtime's content folder.
    static std::optional<nlohmann::json> LoadContent(FieldContext& ctx, std::string_view path, std::string& source);
    // Parses a file outside the content folder (a scenario script), named in errors as `file`.
    static std::optional<nlohmann::json> LoadFile(const std::string& file, std::string& error);

private:
    struct Entry {
        std::string key;  // empty for a step
        bool required = false;
        bool itemErrors = false;  // the reader's error already names the place
        ReadFn read;
        std::function<bool()> step;
    };

    template <typename T>
    static ReadFn CodecFor(T& field) {
        return [&field](const nlohmann::json& v, FieldContext& ctx) { return FieldCodec<T>::Read(v, field, ctx); };
    }
    template <typename E, size_t N>
    static ReadFn NamesFor(E& field, const EnumNames<E, N>& names) {
        return [&field, &names](const nlohmann::json& v, FieldContext& ctx) {
            return ReadNamedEnum(v, field, names, ctx);
        };
    }
    RecordReader& Add(std::string_view key, bool required, ReadFn read) {
        m_Entries.push_back({std::string(key), required, false, std::move(read), {}});
        return *this;
    }
    bool Declares(const std::string& key) const;

    const nlohmann::json& m_Record;
    std::string m_Where;
    FieldContext& m_Ctx;
    UnknownKeys m_Unknown = UnknownKeys::Fail;
    std::vector<Entry> m_Entries;
};

}  // namespace Engine
