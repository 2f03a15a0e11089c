/*
 * Freezes the game behind a popup while the network is away. Showing it sets the time scale to 0
 * and starts a routine that keeps checking in real time; that routine or a successful retry press
 * closes it and sets the clock running again. m_Shown makes closing happen once per showing, and
 * m_NetworkCheckCron keeps a second checking routine from starting.
 */
#include "monetisation/NetworkManager.h"

#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"
#include "engine/tween/Tweens.h"
#include "platform/NetworkReachability.h"

namespace Tarvo::Tech {

void NetworkManager::Awake() {
    // The finite test is needed besides the comparison: NaN <= 0 is false, so NaN would otherwise
    // pass as an interval.
    if (!std::isfinite(m_NetworkCheckInterval) || m_NetworkCheckInterval <= 0) {
        Engine::Log::Warning("NetworkManager '{}': m_NetworkCheckInterval is {}, not a positive number of seconds; {} "
                             "is used",
                             GetGameObject().Name(), m_NetworkCheckInterval, DEFAULT_CHECK_INTERVAL);
        m_NetworkCheckInterval = DEFAULT_CHECK_INTERVAL;
    }
    if (!m_Popup) Engine::Log::Warning("NetworkManager '{}': no m_Popup; the game pauses without a popup", GetGameObject().Name());
    if (m_RetryButton) m_OnRetry = m_RetryButton->OnClick.Subscribe([this] { HandleRetryBtnClick(); });
}

void NetworkManager::Init() { GetRuntime().RequireSystem<Platform::NetworkReachability>("NetworkManager"); }

bool NetworkManager::IsConnected() {
    m_IsConnected = GetRuntime().RequireSystem<Platform::NetworkReachability>("NetworkManager").IsReachable();
    return m_IsConnected;
}

void NetworkManager::ShowNoNetworkPopup() {
    // Must come before m_Shown is set, so that repeated calls during one showing are noted once.
    if (!m_Shown) Engine::EventJournal::Note("network_popup_shown");
    m_Shown = true;
    if (m_Popup) m_Popup->SetActive(true);
    if (!m_NetworkCheckCron) m_NetworkCheckCron = StartRoutine(NetworkCheck());
    GetRuntime().GetClock().SetTimeScale(0);
}

void NetworkManager::CloseNoNetworkPopup() {
    // Without this, a close with no popup up would force the time scale to 1 over a pause set
    // elsewhere.
    if (!m_Shown) return;
    m_Shown = false;
    if (m_Popup) m_Popup->SetActive(false);
    // Empties the handle as it stops the routine, so the next showing can start a new one.
    if (m_NetworkCheckCron) StopRoutine(std::exchange(m_NetworkCheckCron, {}));
    Engine::Runtime& runtime = GetRuntime();
    runtime.GetClock().SetTimeScale(1);
    // At time scale 1 the physics step is the configured one again.
    runtime.GetClock().SetFixedDeltaTime(runtime.Config().fixedDeltaTime);
    Engine::EventJournal::Note("network_popup_closed");
}

void NetworkManager::HandleRetryBtnClick() {
    if (m_RetryButton) {
        Engine::Transform& button = m_RetryButton->GetGameObject().GetTransform();
        // A press during a wiggle starts from rest, not from the swung angle.
        Engine::Tweens::KillTweensOf(button.Owner(), true);
        // Real time, because the time scale is 0 while the popup is up and a scaled tween would
        // not move.
        Engine::Tweens::PunchRotation(button, {0, 0, 15}, 0.5f, 10, 1).SetRealTime();
    }
    const bool connected = IsConnected();
    Engine::EventJournal::Note("network_retry", [&] { return nlohmann::json{{"reachable", connected}}; });
    if (connected) CloseNoNetworkPopup();
}

Engine::Routine NetworkManager::NetworkCheck() {
    while (true) {
        // A wait in scaled time would never end at time scale 0.
        co_await Engine::WaitForSecondsRealtime{m_NetworkCheckInterval};
        _CheckInternet();
        if (m_IsConnected && IsPopupShown()) {
            m_NetworkCheckCron = {};  // ending here: the close must not stop the routine it runs in
            CloseNoNetworkPopup();
            co_return;
        }
    }
}

}  // namespace Tarvo::Tech
