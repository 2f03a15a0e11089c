/*
 * Keeps the callbacks of the latest request. Both kinds of advert share one close callback, so a
 * newer request replaces the older one's, and either closed event calls whichever was stored last.
 */
#include "monetisation/TarvoAdsManager.h"

namespace Tarvo::Tech {

void TarvoAdsManager::ShowInterstitialAdIfAvailable(Callback closeCallback) {
    m_CloseCallback = std::move(closeCallback);
}

void TarvoAdsManager::ShowRewardedAdIfAvailable(Callback rewardCallback, Callback closeCallback,
                                                const std::string& /*placementName*/) {
    m_RewardCallback = std::move(rewardCallback);
    m_CloseCallback = std::move(closeCallback);
}

void TarvoAdsManager::OnInterstitialAdClosedEvent() {
    if (m_CloseCallback) m_CloseCallback();
}

void TarvoAdsManager::OnRewardedVideoAdClosedEvent() {
    if (m_CloseCallback) m_CloseCallback();
}

}  // namespace Tarvo::Tech
