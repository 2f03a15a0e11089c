#include "core/DataContainer.h"

#include "engine/base/JsonText.h"

#include <optional>

#include <fmt/format.h>

#include "logging/Log.h"
#include "engine/storage/AtomicFile.h"

namespace Vestra::Data {

namespace {

// The properties object of a container file, or none with the reason.
std::optional<nlohmann::json> Parse(const std::string& bytes, std::string& why) {
    std::optional<nlohmann::json> doc = Engine::JsonText::Parse(bytes, why);
    if (!doc) return std::nullopt;
    if (doc->is_object() && doc->contains("properties") && (*doc)["properties"].is_object())
        return std::move((*doc)["properties"]);
    why = "it holds no \"properties\" object";
    return std::nullopt;
}

}  // namespace

void DataContainer::Load() {
    m_Initialized = true;
    m_Values = nlohmann::json::object();
    const ::Engine::AtomicFile file(m_File);
    ::Engine::ReadResult read = file.Read();
    // An absent file ends the load here, without a look at the backup.
    if (read.status == ::Engine::ReadStatus::Missing) return;
    std::string why = read.error;
    if (read.status == ::Engine::ReadStatus::Ok)
        if (auto values = Parse(read.bytes, why)) {
            m_Values = std::move(*values);
            return;
        }
    Log::Error(fmt::format("DataService: container '{}' in {} cannot be read: {}", m_Key, m_File.string(), why));
    std::string error;
    // Only a file that was read but not understood is copied aside; after a read error there are
    // no bytes to judge.
    if (read.status == ::Engine::ReadStatus::Ok && !file.CopyAside(".damaged", error))
        Log::Warning(fmt::format("DataService: could not keep the damaged {}: {}", m_File.string(), error));
    ::Engine::ReadResult backup = ::Engine::AtomicFile(file.BackupPath()).Read();
    std::string backupWhy;
    if (backup.status == ::Engine::ReadStatus::Ok)
        if (auto values = Parse(backup.bytes, backupWhy)) {
            Log::Warning(fmt::format("DataService: container '{}' continues from its backup {}", m_Key,
                                     file.BackupPath().string()));
            m_Values = std::move(*values);
            return;
        }
    Log::Warning(fmt::format("DataService: container '{}' starts empty", m_Key));
}

// The pointer reaches into m_Values, so it must not be kept past a Remove of that property or
// another Load.
const nlohmann::json* DataContainer::Find(std::string_view property) const {
    auto it = m_Values.find(property);
    return it == m_Values.end() ? nullptr : &*it;
}

void DataContainer::Set(std::string_view property, nlohmann::json value) {
    m_Values[std::string(property)] = std::move(value);
}

bool DataContainer::Remove(std::string_view property) {
    auto it = m_Values.find(property);
    if (it == m_Values.end()) return false;
    m_Values.erase(it);
    return true;
}

std::string DataContainer::Snapshot() const {
    return nlohmann::json{{"container", m_Key}, {"properties", m_Values}}.dump(2);
}

void DataContainer::WarnUnconvertible(std::string_view property, const char* why) const {
    Log::Warning(fmt::format("DataService: property '{}' of container '{}' does not convert ({}); using its default",
                             property, m_Key, why));
}

}  // namespace Vestra::Data
