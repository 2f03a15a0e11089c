/*
 * Turns level starts, level results and design events into calls on the game-analytics service and
 * the social SDK. OnEnable subscribes to the GameController on the same object, whose events run
 * the static level methods; these build the event name and pass it to the helpers at the top. A
 * start goes to game analytics alone, while a success or a failure goes to both services. Sends
 * run inside SendSafely, so a missing service or a thrown std::exception costs that one event.
 */
#include "monetisation/StatsPublisher.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "foundation/GameController.h"
#include "platform/FacebookSdk.h"
#include "platform/GameAnalytics.h"

namespace Tarvo::Tech {

namespace {

constexpr const char* LEVEL_ACHIEVED = "fb_mobile_level_achieved";

// Looks the service up at every call and keeps no pointer to it. Null means there is no current
// runtime or no such system, so callers must test the result.
template <typename T>
T* Service(const char* what, const std::string& event) {
    Engine::Runtime* rt = Engine::Runtime::Current();
    T* service = rt ? rt->GetSystem<T>() : nullptr;
    if (!service) Engine::Log::Debug("StatsPublisher: no {}; {} dropped", what, event);
    return service;
}

// Analytics must never break the game: a failing service loses the event, nothing more.
template <typename F>
void SendSafely(const std::string& event, F&& send) {
    try {
        send();
    } catch (const std::exception& e) {
        Engine::Log::Warning("StatsPublisher: {} not sent: {}", event, e.what());
    }
}

void Progression(Platform::GameAnalytics::ProgressionStatus status, const std::string& name) {
    SendSafely(name, [&] {
        if (auto* ga = Service<Platform::GameAnalytics>("game-analytics service", name))
            ga->NewProgressionEvent(status, name);
    });
}

// The app event's own name is the same for every level, so the level travels as a parameter, with
// success 1 for a win and 0 for a loss.
void LevelAchieved(const std::string& name, int success) {
    SendSafely(name, [&] {
        if (auto* sdk = Service<Platform::FacebookSdk>("social SDK", name))
            sdk->LogAppEvent(LEVEL_ACHIEVED, std::nullopt, {{"Level", name}, {"Success", success}});
    });
}

}  // namespace

std::string StatsPublisher::LevelEventName(int levelNumber, const std::string& levelText) {
    return levelText + "-" + std::to_string(levelNumber);
}

void StatsPublisher::LevelStart(int levelNumber, const std::string& levelText) {
    Progression(Platform::GameAnalytics::ProgressionStatus::Start, LevelEventName(levelNumber, levelText));
}

void StatsPublisher::LevelSuccess(int levelNumber, const std::string& levelText) {
    std::string name = LevelEventName(levelNumber, levelText);
    Progression(Platform::GameAnalytics::ProgressionStatus::Complete, name);
    LevelAchieved(name, 1);
}

void StatsPublisher::LevelFail(int levelNumber, const std::string& levelText) {
    // Built once, so both services receive the same name.
    std::string name = LevelEventName(levelNumber, levelText);
    Progression(Platform::GameAnalytics::ProgressionStatus::Fail, name);
    LevelAchieved(name, 0);
}

void StatsPublisher::TrackDesignEvent(const std::string& eventId) {
    SendSafely(eventId, [&] {
        if (auto* ga = Service<Platform::GameAnalytics>("game-analytics service", eventId)) ga->NewDesignEvent(eventId);
    });
}

void StatsPublisher::OnEnable() {
    GameController* game = GetGameObject().GetComponent<GameController>();
    if (!game) {
        Engine::Log::Error("StatsPublisher on '{}': no GameController on this object; no level is reported",
                           GetGameObject().Name());
        return;
    }
    if (!game->IsKeptInstance()) return;
    // The lambdas capture nothing and call static methods, so they hold no pointer to this
    // component.
    m_OnLevelStart = game->OnLevelStart.Subscribe([](int level, const std::string& text) { LevelStart(level, text); });
    m_OnLevelComplete = game->OnLevelComplete.Subscribe([](int level, const std::string& text, bool success) {
        if (success) LevelSuccess(level, text);
        else LevelFail(level, text);
    });
}

void StatsPublisher::OnDisable() {
    m_OnLevelStart.Unsubscribe();
    m_OnLevelComplete.Unsubscribe();
}

void StatsPublisher::SetCohortInGA(const std::string&) {}

void StatsPublisher::LogRVShownFor(const std::string&) {}

}  // namespace Tarvo::Tech
