#pragma once

namespace Quillon::HyperCasual {

// Remote-configuration keys read anywhere in the SDK; every value is text.
namespace RemoteConfigKeys {
inline constexpr const char* XPIG_INTERSTITIAL_INTERVAL = "XpigInterstitialInterval";
inline constexpr const char* XPIG_REWARDED_INTERVAL = "XpigRewardedInterval";
inline constexpr const char* XPIG_BANNER_INTERVAL = "XpigBannerInterval";
inline constexpr const char* BANNER_REFRESH_TIME = "BannerRefreshTime";
inline constexpr const char* TESTER_GUI_ON = "TESTER_GUI_ON";
inline constexpr const char* SHOW_IDFA_POPUP = "OrvexSDK_SHOW_IDFA_POPUP";
inline constexpr const char* DISABLE_SENDING_IMPRESSION_DATA_IS = "OrvexSDK_DISABLE_SENDING_IMPRESSION_DATA_IS";
}  // namespace RemoteConfigKeys

}  // namespace Quillon::HyperCasual
