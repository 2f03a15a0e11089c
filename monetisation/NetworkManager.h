#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "foundation/ITarvoManager.h"

namespace Tarvo::Tech {

// The no-network popup: while it shows, the game is paused (time scale 0) and a routine on real
// time checks the device's reachability every m_NetworkCheckInterval seconds, closing the popup
// once the network is back; the retry button checks at once. Nothing in the game's flow shows
// it: it is shown where the configuration binds it (or a scenario step). Main thread only.
class NetworkManager : public Engine::Component, public ITarvoManager {
public:
    static constexpr float DEFAULT_CHECK_INTERVAL = 2;

    float m_NetworkCheckInterval = DEFAULT_CHECK_INTERVAL;  // seconds of real time
    Engine::Ref<Engine::GameObject> m_Popup;
    Engine::Ref<Engine::Button> m_RetryButton;
    Engine::RoutineHandle m_NetworkCheckCron;  // none while the popup is hidden
    bool m_IsConnected = true;

    // Reads the platform's reachability now, keeps it and returns it.
    bool IsConnected();
    void _CheckInternet() { IsConnected(); }

    // A second show while shown changes nothing: one routine at a time.
    void ShowNoNetworkPopup();
    // Does nothing while the popup is hidden, so it never undoes another time scale.
    void CloseNoNetworkPopup();
    void HandleRetryBtnClick();
    bool IsPopupShown() const { return m_Shown; }

    void Init() override;
    void Awake() override;
    // The engine stops a disabled component's routines; a later show must start a new one.
    void OnDisable() override { m_NetworkCheckCron = {}; }

private:
    Engine::Routine NetworkCheck();

    Engine::Subscription m_OnRetry;
    bool m_Shown = false;
};

}  // namespace Tarvo::Tech
