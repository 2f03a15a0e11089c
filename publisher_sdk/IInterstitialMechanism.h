#pragma once
#include <string>

namespace Quillon::HyperCasual {

// What the SDK facade asks of the interstitial mechanism (a component that implements this).
class IInterstitialMechanism {
public:
    virtual ~IInterstitialMechanism() = default;
    virtual bool IsInterstitialReady(const std::string& placement) = 0;
    // Reports a failure through the mechanism's failure event when nothing can be shown.
    virtual void ShowInterstitial(const std::string& placement) = 0;
};

}  // namespace Quillon::HyperCasual
