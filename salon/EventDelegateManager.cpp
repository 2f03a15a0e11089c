/*
 * Groups scene entries by event name on enable and runs a name's entries when it is triggered.
 * Triggers read only the grouped copy, so an entry added to the source list later stays unknown
 * until the next enable, and a disabled manager runs nothing. Callers reach the manager through
 * one cached static reference.
 */
#include "salon/EventDelegateManager.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"

namespace Tarvo::Tech {

void EventDelegateManager::Entry::Invoke() const {
    // The callback runs before the message, and an entry holding both performs both.
    if (m_Callback) m_Callback();
    if (m_Target && !m_Method.empty() && !m_Target->SendMessage(m_Method, m_Argument))
        Engine::Log::Warning("EventDelegateManager: '{}' has no handler for '{}' (event '{}')", m_Target->Name(),
                             m_Method, eventName);
}

Engine::Ref<EventDelegateManager>& EventDelegateManager::eventManager() {
    static Engine::Ref<EventDelegateManager> instance;
    return instance;
}

EventDelegateManager* EventDelegateManager::Instance() {
    Engine::Ref<EventDelegateManager>& cached = eventManager();
    // A failed search is not remembered, so each later call searches again and logs again until a
    // manager is found.
    if (!cached) {
        Engine::Runtime* rt = Engine::Runtime::Current();
        if (rt) cached = rt->FindObjectOfType<EventDelegateManager>();
        if (!cached) Engine::Log::Error("There needs to be one active EventDelegateManager script on a GameObject in your scene.");
    }
    return cached.Get();
}

void EventDelegateManager::OnEnable() {
    // Rebuilt on every enable, so that a re-enabled manager does not run its entries twice.
    eventDictionary.clear();
    for (const Entry& entry : events) eventDictionary[entry.eventName].push_back(entry);
}

void EventDelegateManager::OnDisable() { eventDictionary.clear(); }

void EventDelegateManager::TriggerEvent(const std::string& eventName) {
    auto it = eventDictionary.find(eventName);
    if (it == eventDictionary.end()) return;
    const std::vector<Entry> entries = it->second;  // a callback may trigger or change events
    for (const Entry& entry : entries) entry.Invoke();
}

}  // namespace Tarvo::Tech
