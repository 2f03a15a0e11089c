/*
 * Binds component classes to name strings, and some of their public members to field names, in the
 * registry the caller passes. The strings are independent of the C++ identifiers, so renaming a
 * class or member does not change its registered name.
 */
#include "monetisation/MonetisationComponents.h"

#include "monetisation/AdsManager.h"
#include "monetisation/GameSDKInitialize.h"
#include "monetisation/NetworkManager.h"
#include "monetisation/StatsPublisher.h"
#include "monetisation/TarvoAdsManager.h"

namespace Tarvo::Tech {

void RegisterMonetisationComponents(Engine::ComponentRegistry& registry) {
    // The leading :: is there because this class is declared outside Tarvo::Tech.
    registry.Register<::GameSDKInitialize>("GameSDKInitialize");
    registry.Register<AdsManager>("AdsManager")
        .Field("m_InterstitialMinimumInterval", &AdsManager::m_InterstitialMinimumInterval);
    registry.Register<TarvoAdsManager>("TarvoAdsManager")
        .Field("m_IsInterstitialAdAvailable", &TarvoAdsManager::m_IsInterstitialAdAvailable)
        .Field("m_IsRewardedAdAvailable", &TarvoAdsManager::m_IsRewardedAdAvailable);
    registry.Register<StatsPublisher>("StatsPublisher");
    // NetworkManager tests m_Popup and m_RetryButton before use, so both may stay unset.
    registry.Register<NetworkManager>("NetworkManager")
        .Field("m_NetworkCheckInterval", &NetworkManager::m_NetworkCheckInterval)
        .Field("m_Popup", &NetworkManager::m_Popup)
        .Field("m_RetryButton", &NetworkManager::m_RetryButton);
}

}  // namespace Tarvo::Tech
