#pragma once
#include "foundation/SingletonInstance.h"

namespace Platform {
class FacebookSdk;
}

// Starts the game-analytics service and the social SDK's app-activation tracking; lives across
// scenes. One per run: a copy arriving with a later scene removes itself before it reports anything.
class GameSDKInitialize : public Tarvo::Tech::SingletonInstance<GameSDKInitialize> {
public:
    static constexpr const char* ACTIVATE_APP_EVENT = "fb_mobile_activate_app";

    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnSingletonAwake() override;
    static void OnInitComplete(Platform::FacebookSdk& sdk);
    // The social SDK covers the game (false) or shows it again (true).
    void OnHide(bool isGameShown);

    bool m_HiddenBySdk = false;
    float m_TimeScaleBeforeHide = 1;
};
