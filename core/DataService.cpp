#include "core/DataService.h"

#include "core/Core.h"
#include <fmt/format.h>

#include "logging/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Runtime.h"

namespace Vestra::Data {

namespace {

// Without a configured directory the working directory is used: from /game, containers go to
// /game/Data.
std::filesystem::path DataDirectoryOf(const ::Engine::Runtime& runtime) {
    const auto& data = runtime.Config().dataDirectory;
    return (data.empty() ? std::filesystem::current_path() : data) / DataService::FOLDER;
}

}  // namespace

DataService::DataService(Core& core)
    : DataService(DataDirectoryOf(core.GetRuntime()), core.GetRuntime().MainThread()) {}

DataService::DataService(std::filesystem::path directory, ::Engine::MainThreadQueue& mainThread,
                         std::string defaultLocalContainerKey)
    : m_Directory(std::move(directory)), m_MainThread(mainThread), m_DefaultKey(std::move(defaultLocalContainerKey)) {}

DataService::~DataService() = default;

bool DataService::IsValidContainerKey(std::string_view key) {
    // Refusing a leading dot rules out "..", and since the loop below refuses separators, the file
    // stays directly inside the folder. "save.1" passes, ".save" does not.
    if (key.empty() || key.size() > 100 || key.front() == '.') return false;
    for (char c : key) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

void DataService::Initialize() {
    if (m_DefaultKey.empty()) {
        Log::Warning("DataService: no default local container key is set");
        return;
    }
    // Throwing marks the start as failed. Only an invalid key leads here, since an unreadable file
    // still yields a container.
    if (!InitializeContainer(m_DefaultKey))
        throw std::invalid_argument("DataService: the default local container key '" + m_DefaultKey +
                                    "' cannot name a container file");
}

// After this every queued write has been attempted, but callbacks posted to the main thread may
// still be waiting.
void DataService::Deinitialize() { m_Writer.Flush(); }

bool DataService::IsContainerInitialized(std::string_view containerKey) const {
    auto it = m_Containers.find(containerKey);
    return it != m_Containers.end() && it->second->IsInitialized();
}

bool DataService::InitializeContainer(const std::string& containerKey) { return GetContainer(containerKey) != nullptr; }

std::shared_ptr<DataContainer> DataService::GetContainer(const std::string& containerKey) {
    if (auto it = m_Containers.find(containerKey); it != m_Containers.end()) return it->second;
    if (!IsValidContainerKey(containerKey)) {
        Log::Error(
            fmt::format("DataService: '{}' cannot name a container (letters, digits, '_', '-', '.')", containerKey));
        return nullptr;
    }
    auto container = std::make_shared<DataContainer>(containerKey, m_Directory / (containerKey + ".json"));
    container->Load();
    m_Containers.emplace(containerKey, container);
    // Raised once the container is in the map, so a handler asking for the same key gets this one
    // and does not load the file again.
    ContainerInitializationSucceeded.Invoke(containerKey);
    return container;
}

void DataService::Save(const std::string& containerKey, SaveCallback callback) {
    auto it = m_Containers.find(containerKey);
    if (it == m_Containers.end()) {
        Log::Error(fmt::format("DataService: cannot save container '{}': it was never initialised", containerKey));
        if (callback) m_MainThread.Post([callback, containerKey] { callback(containerKey, false); });
        return;
    }
    // The writer answers on its own thread, perhaps after this run has ended: the handle drops it then.
    ::Engine::MainThreadQueue::Handle queue = m_MainThread.GetHandle();
    m_Writer.Write(
        it->second->File(), it->second->Snapshot(),
        [queue, callback, containerKey](bool success, const std::string& error) {
            if (!success) Log::Error(fmt::format("DataService: saving container '{}' failed: {}", containerKey, error));
            if (callback) queue.Post([callback, containerKey, success] { callback(containerKey, success); });
        });
}

}  // namespace Vestra::Data
