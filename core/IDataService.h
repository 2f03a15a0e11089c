#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/DataContainer.h"
#include "core/DataProperty.h"
#include "engine/core/Event.h"

namespace Vestra::Data {

// Saved data by container and key, for the publisher modules (the saved language, consent
// statuses). A container is loaded when first used; Save writes it to disk in the background.
// Main thread only.
class IDataService {
public:
    using SaveCallback = std::function<void(const std::string& containerKey, bool success)>;

    virtual ~IDataService() = default;

    virtual const std::string& DefaultLocalContainerKey() const = 0;
    virtual bool IsContainerInitialized(std::string_view containerKey) const = 0;
    // Loads the container if it is not loaded yet; false for a key that cannot name a container.
    virtual bool InitializeContainer(const std::string& containerKey) = 0;
    // The container, loaded on first use; none for a key that cannot name one.
    virtual std::shared_ptr<DataContainer> GetContainer(const std::string& containerKey) = 0;
    // Writes the container; the callback hears the outcome on the main thread at a later frame.
    virtual void Save(const std::string& containerKey, SaveCallback callback = {}) = 0;

    template <typename T>
    DataProperty<T> GetProperty(const std::string& containerKey, std::string key, T defaultValue) {
        return DataProperty<T>(GetContainer(containerKey), std::move(key), std::move(defaultValue));
    }
    DataProperty<std::string> GetProperty(const std::string& containerKey, std::string key, const char* defaultValue) {
        return GetProperty<std::string>(containerKey, std::move(key), defaultValue);
    }

    // A container finished loading (its key).
    ::Engine::Event<const std::string&> ContainerInitializationSucceeded;
};

}  // namespace Vestra::Data
