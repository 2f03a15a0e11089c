/*
 * Keeps preferences in a map of int, float or string values, filled from disk at construction, so
 * later reads never touch the file. Setters and deletions change the map and raise m_Dirty; Save
 * then copies the map into an encoder that the writer runs on its own thread. Loading checks the
 * whole body before converting it, so the constructor can rely on each entry having one known type
 * tag.
 */
#include "engine/storage/Preferences.h"

#include "engine/storage/StorageDocument.h"
#include "engine/storage/StorageWriter.h"

#include <cmath>
#include <limits>

namespace Engine {

namespace {

using nlohmann::json;

// JSON has no NaN or infinity, so those floats are spelled out.
json FloatToJson(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return value;
}

// Whole numbers pass too, so 3 loads as 3.0f. A number such as 1e39 is refused because it does not
// fit a float. On failure value keeps what it held.
bool FloatFromJson(const json& j, float& value) {
    if (j.is_number()) {
        double wide = j.get<double>();
        if (std::abs(wide) > std::numeric_limits<float>::max()) return false;
        value = static_cast<float>(wide);
        return true;
    }
    if (j == "nan") value = std::numeric_limits<float>::quiet_NaN();
    else if (j == "inf") value = std::numeric_limits<float>::infinity();
    else if (j == "-inf") value = -std::numeric_limits<float>::infinity();
    else return false;
    return true;
}

// A number written as 3.0 is a JSON float and is refused, and so is 3000000000, which fits int64_t
// but not a 32-bit int.
bool IntFromJson(const json& j, int& value) {
    if (!j.is_number_integer()) return false;
    auto wide = j.get<int64_t>();
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(wide);
    return true;
}

// One bad entry rejects the whole body, which makes StorageDocument::Load treat the file as
// damaged. {"int": 3} passes; {"int": 3, "float": 1} fails on its size. contains must come before
// the const operator[], which may not be given an absent key.
std::string CheckShape(const json& body) {
    for (const auto& [key, entry] : body.items()) {
        float f = 0;
        int i = 0;
        bool ok = entry.is_object() && entry.size() == 1 &&
                  ((entry.contains("int") && IntFromJson(entry["int"], i)) ||
                   (entry.contains("float") && FloatFromJson(entry["float"], f)) ||
                   (entry.contains("string") && entry["string"].is_string()));
        if (!ok) return "key \"" + key + "\" is not a typed preference";
    }
    return {};
}

}  // namespace

Preferences::Preferences(std::filesystem::path path, StorageWriter& writer)
    : m_Path(std::move(path)), m_Writer(writer) {
    m_Writer.Flush();  // a snapshot still queued for this file is newer than the disk
    LoadedDocument doc = StorageDocument::Load(m_Path, CheckShape);
    for (const auto& [key, entry] : doc.body.items()) {
        // CheckShape has already accepted the body, so the converters' results can be ignored and
        // the last branch must be a string.
        if (entry.contains("int")) {
            int i = 0;
            IntFromJson(entry["int"], i);
            m_Values.emplace(key, i);
        } else if (entry.contains("float")) {
            float f = 0;
            FloatFromJson(entry["float"], f);
            m_Values.emplace(key, f);
        } else {
            m_Values.emplace(key, entry["string"].get<std::string>());
        }
    }
}

Preferences::~Preferences() { Save(); }

// Null both for an absent key and for a value of another type; either sends the getters to their
// default.
template <typename T>
const T* Preferences::Find(std::string_view key) const {
    auto it = m_Values.find(key);
    return it == m_Values.end() ? nullptr : std::get_if<T>(&it->second);
}

void Preferences::Set(std::string_view key, Value value) {
    auto it = m_Values.find(key);
    if (it == m_Values.end())
        m_Values.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    m_Dirty = true;
}

void Preferences::SetInt(std::string_view key, int value) { Set(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Set(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

bool Preferences::HasKey(std::string_view key) const { return m_Values.find(key) != m_Values.end(); }

void Preferences::DeleteKey(std::string_view key) {
    auto it = m_Values.find(key);
    if (it == m_Values.end()) return;
    m_Values.erase(it);
    m_Dirty = true;
}

void Preferences::DeleteAll() {
    if (!m_Values.empty()) m_Dirty = true;
    m_Values.clear();
}

void Preferences::Save() {
    if (!m_Dirty) return;
    // Captures a copy, since the encoder runs on the writer thread while this thread may go on
    // changing m_Values.
    m_Writer.SubmitDeferred(m_Path, [snapshot = m_Values] {
        // An empty store must encode as {}, because a default json is null and Decode refuses that
        // as a top level.
        json body = json::object();
        for (const auto& [key, value] : snapshot) {
            json& entry = body[key];
            if (const int* i = std::get_if<int>(&value)) entry["int"] = *i;
            else if (const float* f = std::get_if<float>(&value)) entry["float"] = FloatToJson(*f);
            else entry["string"] = std::get<std::string>(value);
        }
        return StorageDocument::Encode(body);
    });
    m_Dirty = false;
}

// The writer's Flush covers all queued files, so a failed write of another store also gives false
// here.
bool Preferences::Flush() {
    Save();
    return m_Writer.Flush();
}

}  // namespace Engine
