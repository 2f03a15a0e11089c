/*
 * Reports advert displays, fills and failures to Firebase, leaving banners out. Displays also
 * raise a count kept in the preferences, which triggers milestone events. A failure is reported
 * only after a coroutine has probed a configured address, so that being offline is not logged as
 * an advert failure; m_PendingProbes counts the coroutines still undecided. The tablet check is
 * separate and works from display metrics asked of the platform.
 */
#include "publisher_sdk/AnalyticsTracker.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/http/HttpClient.h"
#include "engine/services/PlatformBridge.h"
#include "engine/services/StorageService.h"
#include "engine/storage/Preferences.h"
#include "publisher_sdk/FirebaseBinding.h"

namespace Quillon::HyperCasual {

// Defined here because the header only forward-declares HttpClient, and destroying the unique_ptr
// to it needs the full type.
AnalyticsTracker::AnalyticsTracker() = default;
AnalyticsTracker::~AnalyticsTracker() = default;

void AnalyticsTracker::TrackDisplay(AdType adType, const std::string& placement) {
    if (adType == AdType::banner) return;
    FirebaseBinding::LogEvent("ad", {{"ad_type", kAdTypeNames.ToName(adType)}, {"ad_location", placement}});
    if (adType == AdType::rewarded) FirebaseBinding::LogEvent("ad_video", {{"ad_location", placement}});
    auto* storage = HasOwner() ? GetRuntime().GetSystem<Engine::StorageService>() : nullptr;
    if (!storage) return;
    Engine::Preferences& preferences = storage->GetPreferences();
    const int count = preferences.GetInt(DISPLAYED_ADS_COUNT_KEY, 0) + 1;
    preferences.SetInt(DISPLAYED_ADS_COUNT_KEY, count);
    preferences.Save();
    // Interstitials and rewarded videos share the count, and only an exact match logs: the fifth
    // display sends "ads_5", the sixth nothing.
    if (std::find(trackedNumbers.begin(), trackedNumbers.end(), count) != trackedNumbers.end())
        FirebaseBinding::LogEvent("ads_" + std::to_string(count));
}

void AnalyticsTracker::TrackFill(AdType adType) {
    if (adType == AdType::banner) return;
    FirebaseBinding::LogEvent("ad_fill", {{"ad_type", kAdTypeNames.ToName(adType)}});
}

void AnalyticsTracker::TrackAdFail(AdType adType, const std::string& placement) {
    if (adType == AdType::banner) return;
    ++m_PendingProbes;
    StartRoutine(SendFailWhenOnline(adType, placement));
}

// Both parameters are taken by value, so they live in the coroutine frame; a reference to the
// caller's string could dangle after the first wait.
Engine::Routine AnalyticsTracker::SendFailWhenOnline(AdType adType, std::string placement) {
    co_await Engine::WaitForEndOfFrame{};
    bool online = false;
    Engine::HttpTask task;  // a frame local: the wait below only refers to it
    if (m_ProbeAddress.empty()) {
        Engine::Log::Warning("AnalyticsTracker: no connectivity probe address is configured; ad_fail not sent");
    } else {
        if (!m_Http) m_Http = std::make_unique<Engine::HttpClient>(1);
        task = m_Http->Send(Engine::HttpRequest{.url = m_ProbeAddress,
                                                .timeoutSeconds = m_ProbeTimeoutSeconds,
                                                .connectTimeoutSeconds = m_ProbeTimeoutSeconds});
        const Engine::HttpTask* pending = &task;
        co_await Engine::WaitUntil{[pending] { return pending->IsDone(); }};
        online = task.Result().Succeeded();
        if (!online) Engine::Log::Warning("No internet connection");
    }
    // Reached on every path, with or without an address, to balance the increment in TrackAdFail.
    --m_PendingProbes;
    if (online) FirebaseBinding::LogEvent("ad_fail", {{"ad_type", kAdTypeNames.ToName(adType)}, {"ad_location", placement}});
}

void AnalyticsTracker::TrackNoTablet() {
    if (!_IsTablet()) FirebaseBinding::LogEventOnce("no_tablet");
}

std::optional<DisplayMetrics> AnalyticsTracker::ParseDisplayMetrics(const std::string& text) {
    std::istringstream in(text);
    DisplayMetrics metrics;
    // All four numbers must parse, or there is no answer; text after the fourth is ignored.
    if (!(in >> metrics.widthPixels >> metrics.heightPixels >> metrics.xdpi >> metrics.ydpi)) return std::nullopt;
    return metrics;
}

bool AnalyticsTracker::IsTablet(const DisplayMetrics& metrics) {
    // Written as a negated comparison so that a NaN density is refused too.
    if (!(metrics.xdpi > 0) || !(metrics.ydpi > 0)) return false;
    const double height = metrics.heightPixels / static_cast<double>(metrics.ydpi);
    const double width = metrics.widthPixels / static_cast<double>(metrics.xdpi);
    // 1080 x 2400 pixels at 400 per inch make 2.7 x 6 inches, a diagonal of about 6.6: no tablet.
    return std::sqrt(height * height + width * width) >= 7.0;
}

bool AnalyticsTracker::_IsTablet() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    auto* bridge = runtime ? runtime->GetSystem<Engine::PlatformBridge>() : nullptr;
    auto answer = bridge ? bridge->CallStatic(DISPLAY_CLASS, DISPLAY_METRICS_METHOD) : std::nullopt;
    auto metrics = answer ? ParseDisplayMetrics(*answer) : std::nullopt;
    // A missing runtime, bridge or readable answer counts as no tablet, so TrackNoTablet then logs
    // its event.
    return metrics && IsTablet(*metrics);
}

void AnalyticsTracker::SetProbe(std::string address, double timeoutSeconds) {
    m_ProbeAddress = std::move(address);
    // Zero, negative and NaN time-outs all fall back to the default.
    m_ProbeTimeoutSeconds = timeoutSeconds > 0 ? timeoutSeconds : DEFAULT_PROBE_TIMEOUT_SECONDS;
}

void AnalyticsTracker::OnDestroy() { m_Http.reset(); }

}  // namespace Quillon::HyperCasual
