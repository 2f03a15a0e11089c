#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "core/DataContainer.h"

namespace Vestra::Data {

// A typed property of a data container, read and written through Value / SetValue. T converts
// through nlohmann (enums as their numbers). Writes stay in memory until the container is saved.
template <typename T>
class DataProperty {
public:
    DataProperty() = default;
    DataProperty(std::shared_ptr<DataContainer> container, std::string key, T defaultValue)
        : m_Container(std::move(container)), m_Key(std::move(key)), m_Default(std::move(defaultValue)) {}

    // False for a property of a container that could not be had (an invalid container key).
    bool IsValid() const { return m_Container != nullptr; }
    const std::string& Key() const { return m_Key; }
    const T& DefaultValue() const { return m_Default; }
    bool HasValue() const { return m_Container && m_Container->Has(m_Key); }

    // The stored value, or the default when there is none or it does not convert (with a warning).
    T Value() const {
        const nlohmann::json* stored = m_Container ? m_Container->Find(m_Key) : nullptr;
        if (!stored) return m_Default;
        try {
            return stored->get<T>();
        } catch (const nlohmann::json::exception& e) {
            m_Container->WarnUnconvertible(m_Key, e.what());
            return m_Default;
        }
    }
    void SetValue(const T& value) {
        if (m_Container) m_Container->Set(m_Key, nlohmann::json(value));
    }
    // Forgets the stored value: Value() answers the default again.
    void Clear() {
        if (m_Container) m_Container->Remove(m_Key);
    }

private:
    std::shared_ptr<DataContainer> m_Container;
    std::string m_Key;
    T m_Default{};
};

}  // namespace Vestra::Data
