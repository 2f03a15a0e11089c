#include "salon/TimeManager.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"

namespace Tarvo::Tech {

void TimeManager::Awake() { m_UsecaseToConfig[TimeManagerUsecase::HoldObject] = m_HoldObject; }

void TimeManager::Start() { SetTimeScale(1); }

void TimeManager::OnDisable() {
    // The pending reset dies with the routine; time must not stay slow after this manager goes.
    if (!resetRoutine) return;
    resetRoutine = {};
    SetTimeScale(1);
}

const TimeManager::Config* TimeManager::ConfigFor(TimeManagerUsecase usecase) const {
    auto it = m_UsecaseToConfig.find(usecase);
    if (it != m_UsecaseToConfig.end()) return &it->second;
    Engine::Log::Error("TimeManager: no config for use case {}", static_cast<int32_t>(usecase));
    return nullptr;
}

void TimeManager::SetTimeScale(float scale) {
    Engine::Clock& clock = GetRuntime().GetClock();
    clock.SetTimeScale(scale);
    // Physics steps shrink with the time scale so that slow motion stays smooth; a stopped
    // clock keeps its step, as a zero step would never advance.
    if (scale > 0) clock.SetFixedDeltaTime(GetRuntime().Config().fixedDeltaTime * scale);
}

void TimeManager::SlowTime(TimeManagerUsecase usecase) {
    if (const Config* config = ConfigFor(usecase)) SetTimeScale(config->SlowMotionTimeScale);
}

void TimeManager::ResetTime() { SetTimeScale(1); }

void TimeManager::SlowTimeFor(TimeManagerUsecase usecase, std::function<void()> callback) {
    const Config* config = ConfigFor(usecase);
    if (!config) return;
    if (resetRoutine) StopRoutine(resetRoutine);
    resetRoutine = {};
    SetTimeScale(config->SlowMotionTimeScale);
    if (IsActiveAndEnabled()) resetRoutine = StartRoutine(ResetAfter(config->SlowMotionDuration, std::move(callback)));
}

Engine::Routine TimeManager::ResetAfter(float seconds, std::function<void()> callback) {
    co_await Engine::WaitForSeconds{seconds};
    resetRoutine = {};
    SetTimeScale(1);
    if (callback) callback();
}

}  // namespace Tarvo::Tech
