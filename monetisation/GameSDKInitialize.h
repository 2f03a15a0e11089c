#pragma once
#include "engine/core/Component.h"

namespace Platform {
class FacebookSdk;
}

// Starts the game-analytics service and the social SDK's app-activation tracking; lives across scenes.
class GameSDKInitialize : public Engine::Component {
public:
    static constexpr const char* ACTIVATE_APP_EVENT = "fb_mobile_activate_app";

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    static void OnInitComplete(Platform::FacebookSdk& sdk);
    // The social SDK covers the game (false) or shows it again (true).
    void OnHide(bool isGameShown);

    bool m_HiddenBySdk = false;
    float m_TimeScaleBeforeHide = 1;
};
