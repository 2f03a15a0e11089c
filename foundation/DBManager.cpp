/*
 * Keeps saved data in a file store that it borrows from the runtime's storage service. Init finds
 * the store and loads it; later changes stay in memory until CommitDB asks the store to write its
 * file. CommitHold objects share the counter m_Holds with CommitDB, which merely notes the request
 * while a hold is alive. Until Init has found the store, commits and deletions do nothing.
 */
#include "foundation/DBManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/services/StorageService.h"

namespace Tarvo::Tech {

void DBManager::Init() {
    auto* storage = GetRuntime().GetSystem<Engine::StorageService>();
    if (!storage) {
        Engine::Log::Error("DBManager: the runtime has no storage service; saved data is not kept");
        return;
    }
    m_Store = &storage->GetFileStore(DB_FILE_NAME);
    m_Store->LoadFileToCache();
}

DBManager::CommitHold::CommitHold(DBManager* db) : m_DB(db) {
    if (m_DB) ++m_DB->m_Holds;
}

DBManager::CommitHold::~CommitHold() {
    // The last hold to end makes the commit, and only if one was asked for. With two nested holds
    // and a CommitDB inside, the inner end takes the count from 2 to 1 and returns; the outer
    // takes it to 0 and commits.
    if (!m_DB || --m_DB->m_Holds > 0 || !m_DB->m_CommitHeld) return;
    // Cleared so that a later hold does not commit without a new request.
    m_DB->m_CommitHeld = false;
    m_DB->CommitDB();
}

void DBManager::CommitDB() {
    if (m_Holds > 0) {
        m_CommitHeld = true;
        return;
    }
    if (m_Store) m_Store->StoreCachedFile();
}

void DBManager::DeleteDB() {
    if (!m_Store) return;
    // Makes no commit of its own; that is left to the caller.
    for (const std::string& key : m_Store->GetKeys()) m_Store->DeleteKey(key);
}

void DBManager::ClearDB() {
    if (!m_Store || !m_Store->FileExists()) {
        Engine::Log::Warning("Add something to the DB first, File does not exist");
        return;
    }
    DeleteDB();
}

void DBManager::DumpDB() const {
    if (!m_Store || !m_Store->FileExists()) {
        Engine::Log::Warning("Add something to the DB first, File does not exist");
        return;
    }
    auto keys = m_Store->GetKeys();
    if (keys.empty()) Engine::Log::Info("DB is empty");
    for (const std::string& key : keys) {
        // The null default makes a value that cannot be loaded print as empty text.
        auto value = m_Store->Load<nlohmann::json>(key, nullptr);
        Engine::Log::Info("Key:{}, Value:{}", key, value.is_null() ? "" : value.dump());
    }
}

void DBManager::DeletePreferences() {
    if (auto* storage = GetRuntime().GetSystem<Engine::StorageService>()) {
        storage->GetPreferences().DeleteAll();
        storage->GetPreferences().Save();
    }
}

void DBManager::OnApplicationFocus(bool hasFocus) {
    // This goes through CommitDB, so a live CommitHold defers this write too.
    if (!hasFocus) CommitDB();
}

}  // namespace Tarvo::Tech
