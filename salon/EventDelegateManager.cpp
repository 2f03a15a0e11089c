/*
 * Keeps entries by event name and runs those of a name, in list order, when it is triggered. The
 * dictionary holds copies made from the events list on enable and is emptied on disable, so a
 * disabled manager triggers nothing and edits to the list count from the next enable.
 */
#include "salon/EventDelegateManager.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"

namespace Tarvo::Tech {

// An entry may carry a callback, a message for a target object, or both; the callback goes first.
void EventDelegateManager::Entry::Invoke() const {
    if (m_Callback) m_Callback();
    if (m_Target && !m_Method.empty() && !m_Target->SendMessage(m_Method, m_Argument))
        Engine::Log::Warning("EventDelegateManager: '{}' has no handler for '{}' (event '{}')", m_Target->Name(),
                             m_Method, eventName);
}

namespace {
// The run's cached manager (eventManager).
struct EventManagerCache {
    Engine::Ref<EventDelegateManager> eventManager;
};
}  // namespace

EventDelegateManager* EventDelegateManager::Instance() {
    Engine::Runtime* rt = Engine::Runtime::Current();
    Engine::Ref<EventDelegateManager>* cached = rt ? &rt->PerRun<EventManagerCache>().eventManager : nullptr;
    // The scene is searched only while the run's cached reference is empty, which includes a
    // manager that has since been destroyed.
    if (cached && !*cached) *cached = Engine::Ref<EventDelegateManager>(rt->FindObjectOfType<EventDelegateManager>());
    if (!cached || !*cached)
        Engine::Log::Error("There needs to be one active EventDelegateManager script on a GameObject in your scene.");
    return cached ? cached->Get() : nullptr;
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
