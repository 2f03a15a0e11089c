#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "publisher_sdk/AdType.h"

namespace Engine {
class HttpClient;
class Routine;
}  // namespace Engine

namespace Quillon::HyperCasual {

// The default display's size in pixels and its pixel densities per inch.
struct DisplayMetrics {
    int widthPixels = 0;
    int heightPixels = 0;
    float xdpi = 0;
    float ydpi = 0;
};

// Turns the SDK's advert events into analytics events ("AnalyticsTracker", child of the SDK object).
class AnalyticsTracker : public Engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "AnalyticsTracker";
    static constexpr const char* DISPLAYED_ADS_COUNT_KEY = "orvex_displayed_ads_count";
    static constexpr std::array<int, 7> trackedNumbers{5, 10, 25, 50, 75, 100, 200};
    // The platform's window manager answers "widthPixels heightPixels xdpi ydpi".
    static constexpr const char* DISPLAY_CLASS = "android.view.WindowManager";
    static constexpr const char* DISPLAY_METRICS_METHOD = "getDefaultDisplayMetrics";
    static constexpr double DEFAULT_PROBE_TIMEOUT_SECONDS = 5;

    AnalyticsTracker();
    ~AnalyticsTracker() override;

    void TrackDisplay(AdType adType, const std::string& placement);
    void TrackFill(AdType adType);
    // Sent one frame later, and only when the connectivity probe reaches its address.
    void TrackAdFail(AdType adType, const std::string& placement);
    void TrackNoTablet();

    static bool IsLimitedAdTracking() { return false; }
    static bool _IsTablet();
    // Diagonal of 7 inches or more; a density of 0 or less is not a tablet.
    static bool IsTablet(const DisplayMetrics& metrics);
    static std::optional<DisplayMetrics> ParseDisplayMetrics(const std::string& text);

    // The probe's address (from the local configuration) and its time-out; a time-out counts
    // as offline. No address: connectivity is unknown and failures are not sent.
    void SetProbe(std::string address, double timeoutSeconds = DEFAULT_PROBE_TIMEOUT_SECONDS);
    const std::string& ProbeAddress() const { return m_ProbeAddress; }
    int PendingProbes() const { return m_PendingProbes; }

    void OnDestroy() override;

private:
    Engine::Routine SendFailWhenOnline(AdType adType, std::string placement);

    std::string m_ProbeAddress;
    double m_ProbeTimeoutSeconds = DEFAULT_PROBE_TIMEOUT_SECONDS;
    std::unique_ptr<Engine::HttpClient> m_Http;
    int m_PendingProbes = 0;
};

}  // namespace Quillon::HyperCasual
