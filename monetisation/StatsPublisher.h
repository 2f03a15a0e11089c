#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Tarvo::Tech {

// Level progression and design events for the game-analytics service and the social SDK.
// Placed on the game manager's object, it reports that manager's level starts and results.
class StatsPublisher : public Engine::Component {
public:
    static constexpr const char* LEVEL_START = "LevelStart";
    static constexpr const char* LEVEL_COMPLETE = "LevelComplete";
    static constexpr const char* LEVEL_FAIL = "LevelFail";

    static void LevelStart(int levelNumber, const std::string& levelText);
    static void LevelSuccess(int levelNumber, const std::string& levelText);
    static void LevelFail(int levelNumber, const std::string& levelText);
    static void TrackDesignEvent(const std::string& eventId);
    static void SetCohortInGA(const std::string& dimension);
    static void LogRVShownFor(const std::string& usecase);

    // The progression name the services receive for a level ("Level-7").
    static std::string LevelEventName(int levelNumber, const std::string& levelText);

    // Follows the kept game manager on this object; a copy that is about to go follows nothing.
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Subscription m_OnLevelStart;
    Engine::Subscription m_OnLevelComplete;
};

}  // namespace Tarvo::Tech
