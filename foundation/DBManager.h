#pragma once
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/storage/FileStore.h"
#include "foundation/ITarvoManager.h"

namespace Tarvo::Tech {

// The saved-data store: payload records by string key in "gameData.es3", held in memory and
// written to the file when committed (and when the application loses focus).
class DBManager : public Engine::Component, public ITarvoManager {
public:
    static constexpr const char* DB_FILE_NAME = "gameData.es3";

    // Loads the file into memory (an absent or damaged file yields what can be trusted).
    void Init() override;

    // The value under `key`, or `defaultVal` when absent or stored with another shape.
    template <typename T>
    T GetPayload(const std::string& key, T defaultVal) const {
        if (!m_Store) return defaultVal;
        return m_Store->Load<T>(key, std::move(defaultVal));
    }
    template <typename T>
    void SetPayload(const std::string& key, const T& payload) {
        if (!m_Store) {
            Engine::Log::Error("DBManager: SetPayload('{}') before Init", key);
            return;
        }
        m_Store->Save(key, payload);
    }
    bool HasKey(const std::string& key) const { return m_Store && m_Store->KeyExists(key); }

    // Holds commits back while alive and makes the one commit they asked for when it ends, so
    // that changes made together (a payment and what it bought) reach the file together.
    class CommitHold {
    public:
        explicit CommitHold(DBManager* db);
        ~CommitHold();
        CommitHold(const CommitHold&) = delete;
        CommitHold& operator=(const CommitHold&) = delete;

    private:
        DBManager* m_DB;
    };

    // Writes the in-memory contents to the file (through the background writer); while a
    // CommitHold is alive, at its end instead.
    void CommitDB();
    void DeleteDB();
    void ClearDB();
    void DumpDB() const;
    void DeletePreferences();

    void OnApplicationFocus(bool hasFocus) override;

private:
    Engine::FileStore* m_Store = nullptr;  // owned by the runtime's storage service
    int m_Holds = 0;
    bool m_CommitHeld = false;
};

}  // namespace Tarvo::Tech
