#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>

#include "engine/core/Routine.h"
#include "foundation/SingletonMB.h"

namespace Tarvo::Tech {

// Slow motion through the engine clock's time scale, by use case.
class TimeManager : public SingletonMB<TimeManager> {
public:
    enum class TimeManagerUsecase : int32_t { HoldObject = 0 };
    struct Config {
        float SlowMotionTimeScale = 0.4f;
        float SlowMotionDuration = 0.3f;  // scaled seconds
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Config, SlowMotionTimeScale, SlowMotionDuration)
    };

    Config m_HoldObject;
    Engine::RoutineHandle resetRoutine;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void SlowTime(TimeManagerUsecase usecase);
    void ResetTime();
    // Slows time, then after the use case's duration (scaled) restores it and calls back.
    // A later call replaces the pending reset of an earlier one.
    void SlowTimeFor(TimeManagerUsecase usecase, std::function<void()> callback = {});

private:
    const Config* ConfigFor(TimeManagerUsecase usecase) const;
    void SetTimeScale(float scale);
    Engine::Routine ResetAfter(float seconds, std::function<void()> callback);

    std::map<TimeManagerUsecase, Config> m_UsecaseToConfig;
};

}  // namespace Tarvo::Tech
