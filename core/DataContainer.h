#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace Vestra::Data {

// One container of the data service: properties by key, held in memory and written to its own
// file when saved. Main thread only.
class DataContainer {
public:
    DataContainer(std::string key, std::filesystem::path file) : m_Key(std::move(key)), m_File(std::move(file)) {}

    const std::string& Key() const { return m_Key; }
    const std::filesystem::path& File() const { return m_File; }
    bool IsInitialized() const { return m_Initialized; }

    // Reads the file (an absent one is an empty container). A damaged file is reported, kept aside
    // as ".damaged", and replaced by its backup when that one is sound.
    void Load();

    bool Has(std::string_view property) const { return m_Values.contains(property); }
    const nlohmann::json* Find(std::string_view property) const;
    void Set(std::string_view property, nlohmann::json value);
    bool Remove(std::string_view property);
    // The bytes of the file as it would be written now.
    std::string Snapshot() const;

    void WarnUnconvertible(std::string_view property, const char* why) const;

private:
    std::string m_Key;
    std::filesystem::path m_File;
    nlohmann::json m_Values = nlohmann::json::object();
    bool m_Initialized = false;
};

}  // namespace Vestra::Data
