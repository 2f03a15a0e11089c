#pragma once
#include <string>

namespace Quillon::HyperCasual {

// What the SDK facade asks of the rewarded mechanism (a component that implements this).
class IRewardedMechanism {
public:
    virtual ~IRewardedMechanism() = default;
    virtual bool IsRewardedReady(const std::string& placement) = 0;
    virtual bool IsRewardedShowed() = 0;
    // Reports a failure through the mechanism's failure event when nothing can be shown.
    virtual void ShowRewarded(const std::string& placement) = 0;
};

}  // namespace Quillon::HyperCasual
