#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Tarvo::Tech {

// Callbacks by event name, set up in the scene; TriggerEvent runs every one under a name.
class EventDelegateManager : public Engine::Component {
public:
    // A scene entry sends `m_Method` (with `m_Argument`) to `m_Target`; code may set `m_Callback`.
    struct Entry {
        std::string eventName;
        Engine::Ref<Engine::GameObject> m_Target;
        std::string m_Method;
        std::string m_Argument;
        std::function<void()> m_Callback;

        void Invoke() const;
    };

    std::vector<Entry> events;
    std::map<std::string, std::vector<Entry>> eventDictionary;

    // The active manager of the scene; none (with an error) when the scene has none.
    static EventDelegateManager* Instance();

    void OnEnable() override;
    void OnDisable() override;

    // In registration order; a name with no entries does nothing.
    void TriggerEvent(const std::string& eventName);
};

}  // namespace Tarvo::Tech
