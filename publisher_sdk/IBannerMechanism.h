#pragma once

namespace Quillon::HyperCasual {

// What the SDK facade asks of the banner mechanism (a component that implements this).
class IBannerMechanism {
public:
    virtual ~IBannerMechanism() = default;
    virtual void ShowBanner() = 0;
    virtual void HideBanner(bool userAction) = 0;
    // A full-screen advert is about to cover the banner.
    virtual void FullscreenAdShowed() = 0;
};

}  // namespace Quillon::HyperCasual
