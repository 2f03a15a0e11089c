#pragma once
#include <optional>
#include <string>

#include "engine/base/EnumNames.h"
#include "engine/core/System.h"

namespace Engine {
class Runtime;
}

namespace Platform {

// Desktop stand-in for the game-analytics service: every event it receives goes to the local
// AnalyticsStore as service "gameanalytics", name "progression" or "design".
//   progression parameters: {"status": "start"|"complete"|"fail", "progression01": name}
//   design parameters:      {"eventId": id} plus "value" when one is given
class GameAnalytics : public Engine::System {
public:
    enum class ProgressionStatus { Start, Complete, Fail };

    static constexpr const char* SERVICE = "gameanalytics";

    explicit GameAnalytics(Engine::Runtime& runtime) : m_Runtime(runtime) {}

    void Initialize();
    bool IsInitialized() const { return m_Initialized; }

    // Names the service would refuse are dropped with a warning, as the service itself does.
    void NewProgressionEvent(ProgressionStatus status, const std::string& progression01);
    void NewDesignEvent(const std::string& eventId, std::optional<float> value = std::nullopt);

private:
    void Send(const char* name, const std::string& parametersJson);

    Engine::Runtime& m_Runtime;
    bool m_Initialized = false;
};

inline constexpr auto kProgressionStatusNames = Engine::MakeEnumNames<GameAnalytics::ProgressionStatus>(
    "progression status", {{"start", GameAnalytics::ProgressionStatus::Start},
                           {"complete", GameAnalytics::ProgressionStatus::Complete},
                           {"fail", GameAnalytics::ProgressionStatus::Fail}},
    "unknown");

}  // namespace Platform
