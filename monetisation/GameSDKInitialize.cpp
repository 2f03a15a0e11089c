/*
 * Reports app activation to the social SDK and starts game analytics, going on without either when
 * the runtime lacks it. Activation is reported at awake if the SDK is already initialized, else
 * from the callback of its Init. A later resume activates again, initializing first when that has
 * not succeeded yet. While the SDK covers the game, the clock is stopped.
 */
#include "monetisation/GameSDKInitialize.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "platform/FacebookSdk.h"
#include "platform/GameAnalytics.h"

namespace {

constexpr const char* INIT_FAILED = "Failed to Initialize the Facebook SDK";

void ReportActivation(Platform::FacebookSdk& sdk) {
    sdk.ActivateApp();
    sdk.LogAppEvent(GameSDKInitialize::ACTIVATE_APP_EVENT);
}

}  // namespace

void GameSDKInitialize::OnSingletonAwake() {
    auto* sdk = GetRuntime().GetSystem<Platform::FacebookSdk>();
    if (!sdk) {
        Engine::Log::Debug("GameSDKInitialize: no social SDK in this runtime");
        return;
    }
    if (sdk->IsInitialized()) {
        ReportActivation(*sdk);
        return;
    }
    Engine::Ref<GameSDKInitialize> self(this);
    sdk->Init([sdk] { OnInitComplete(*sdk); },
              [self](bool isGameShown) {
                  if (self) self->OnHide(isGameShown);
              });
}

void GameSDKInitialize::Start() {
    if (auto* analytics = GetRuntime().GetSystem<Platform::GameAnalytics>())
        analytics->Initialize();
    else
        Engine::Log::Debug("GameSDKInitialize: no game-analytics service in this runtime");
}

void GameSDKInitialize::OnApplicationPause(bool paused) {
    if (paused || !IsKeptInstance()) return;  // a copy on its way out reports nothing
    auto* sdk = GetRuntime().GetSystem<Platform::FacebookSdk>();
    if (!sdk) return;
    if (sdk->IsInitialized()) {
        sdk->ActivateApp();
        return;
    }
    // The callback checks IsInitialized() because it also runs when initialization did not
    // succeed. A resume sends just the activation, without the app event logged at start.
    sdk->Init([sdk] {
        if (sdk->IsInitialized())
            sdk->ActivateApp();
        else
            Engine::Log::Warning("{}", INIT_FAILED);
    });
}

void GameSDKInitialize::OnInitComplete(Platform::FacebookSdk& sdk) {
    if (!sdk.IsInitialized()) {
        Engine::Log::Warning("{}", INIT_FAILED);
        return;
    }
    ReportActivation(sdk);
}

// With a time scale of 0.5, a cover stores 0.5 and sets 0, a second cover keeps the stored 0.5,
// and the show restores 0.5.
void GameSDKInitialize::OnHide(bool isGameShown) {
    Engine::Clock& clock = GetRuntime().GetClock();
    if (!isGameShown) {
        // A second cover before the show must not take the paused scale as the one to restore.
        if (!m_HiddenBySdk) m_TimeScaleBeforeHide = clock.TimeScale();
        m_HiddenBySdk = true;
        clock.SetTimeScale(0);
        return;
    }
    // A show without a cover before it must not overwrite the current scale with a stale stored
    // one.
    if (!m_HiddenBySdk) return;
    m_HiddenBySdk = false;
    clock.SetTimeScale(m_TimeScaleBeforeHide);
}
