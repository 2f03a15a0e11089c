#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "core/CoreService.h"
#include "core/DataContainerWriter.h"
#include "core/IDataService.h"

namespace Engine {
class MainThreadQueue;
}

namespace Vestra {
class Core;
}

namespace Vestra::Data {

// The data service: each container is the file "Data/<key>.json" under the persistent data
// directory, replaced atomically (with a backup of the previous save) by a background writer.
// Container keys are file names: letters, digits, '_', '-' and '.', not starting with '.'.
class DataService : public CoreService, public IDataService {
public:
    using ServiceIdentifyingType = IDataService;
    static constexpr const char* DEFAULT_LOCAL_CONTAINER_KEY = "local";
    static constexpr const char* FOLDER = "Data";

    explicit DataService(Core& core);
    // `directory` holds the container files; callbacks are handed to `mainThread`.
    DataService(std::filesystem::path directory, ::Engine::MainThreadQueue& mainThread,
                std::string defaultLocalContainerKey = DEFAULT_LOCAL_CONTAINER_KEY);
    ~DataService() override;

    // Loads the default local container.
    void Initialize() override;
    // Waits for the saves already asked for.
    void Deinitialize() override;

    const std::string& DefaultLocalContainerKey() const override { return m_DefaultKey; }
    bool IsContainerInitialized(std::string_view containerKey) const override;
    bool InitializeContainer(const std::string& containerKey) override;
    std::shared_ptr<DataContainer> GetContainer(const std::string& containerKey) override;
    void Save(const std::string& containerKey, SaveCallback callback = {}) override;

    static bool IsValidContainerKey(std::string_view key);
    const std::filesystem::path& Directory() const { return m_Directory; }

private:
    std::filesystem::path m_Directory;
    ::Engine::MainThreadQueue& m_MainThread;
    std::string m_DefaultKey;
    std::map<std::string, std::shared_ptr<DataContainer>, std::less<>> m_Containers;
    DataContainerWriter m_Writer;  // last: its thread finishes before the rest goes
};

}  // namespace Vestra::Data
