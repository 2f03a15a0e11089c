/*
 * Runs advert loads, shows, impressions and rewards as per-unit states driven by a queue of timed
 * actions. A load takes a unit from Idle to Loading and, if filled, to Ready; a show takes it to
 * Showing. Closing a full-screen advert returns its unit to Idle, while hiding a banner returns it
 * to Ready. Calls change state and queue their results through After and Callback, and OnUpdate
 * runs whatever has come due. The display's events carry just a kind, so m_FullScreenUnit ties
 * them to the unit on screen.
 */
#include "platform/SimulatedAdNetwork.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/EventJournal.h"

namespace Platform {

namespace {

using nlohmann::json;

// The demand sources the mediation picks an impression from.
constexpr std::array<const char*, 4> kNetworks{"AppLovin", "AdMob", "Meta Audience Network", "Unity Ads"};

const char* KindName(AdvertDisplay::Kind kind) { return AdvertDisplay::ToString(kind); }

// Empty fields are left out, so a journal line for a failed first load carries no blank network or
// creative.
json InfoFields(const MediationSdk::AdInfo& info) {
    json fields = json::object();
    if (!info.networkName.empty()) fields["network"] = info.networkName;
    if (!info.creativeIdentifier.empty()) fields["creative"] = info.creativeIdentifier;
    if (!info.placement.empty()) fields["placement"] = info.placement;
    return fields;
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(Engine::Runtime& runtime, AdNetworkSettings settings)
    : MediationSdk(runtime),
      m_Runtime(runtime),
      m_Settings(std::move(settings)),
      // Its own sequence from the run's seed: adverts shift none of the game's draws.
      m_Random(runtime.GetRandom().Seed() * 0x9E3779B97F4A7C15ull + 0xAD5EEDull) {
    // The events are linked once, here, so the AdvertDisplay has to be registered with the runtime
    // before this object is built. Without the links a closed advert would leave m_FullScreenUnit
    // set and block later full-screen shows.
    if (AdvertDisplay* display = Display()) {
        m_DisplayLinks.push_back(display->Hidden.Subscribe([this](Kind kind) { OnDisplayHidden(kind); }));
        m_DisplayLinks.push_back(display->Clicked.Subscribe([this](Kind kind) { OnDisplayClicked(kind); }));
    }
}

SimulatedAdNetwork::~SimulatedAdNetwork() = default;

// Looked up on each use and null when no display is registered; callers check for that before
// showing or hiding.
AdvertDisplay* SimulatedAdNetwork::Display() const { return m_Runtime.GetSystem<AdvertDisplay>(); }

double SimulatedAdNetwork::Now() const { return m_Runtime.GetClock().UnscaledTime(); }

// The journal's "t" is game time, which stops while the game is paused; "real" is the clock the
// network runs on, to the millisecond.
double SimulatedAdNetwork::RealForTrace() const { return std::round(Now() * 1000) / 1000; }

void SimulatedAdNetwork::Request(const char* call, const std::string& unit, nlohmann::json extra) const {
    Engine::EventJournal::Note("ad_network_request", [&] {
        json fields{{"call", call}, {"real", RealForTrace()}};
        if (!unit.empty()) fields["unit"] = unit;
        // Merged last, so an entry in extra replaces a field of the same name.
        fields.update(extra);
        return fields;
    });
}

double SimulatedAdNetwork::Uniform(double low, double high) {
    // Drawn even when the range is a single value, so changing a range in the settings does not
    // shift the draws that follow it.
    const double t = m_Random.Value();
    return high > low ? low + (high - low) * t : low;
}

// Works out one unit's terms: defaults for its kind first, then the unit's own overrides, field by
// field. With the default rewarded eCPM of 20 and spread of 0.5, an impression is worth 20 / 1000
// = 0.02, ranging from 0.01 to 0.03.
SimulatedAdNetwork::UnitTerms SimulatedAdNetwork::Terms(Kind kind, const std::string& unit) const {
    const double ecpm = kind == Kind::Rewarded       ? m_Settings.rewardedEcpm
                        : kind == Kind::Interstitial ? m_Settings.interstitialEcpm
                                                     : m_Settings.bannerEcpm;
    // Clamped so that the lower revenue bound cannot fall below zero for a positive eCPM.
    const double spread = std::clamp(m_Settings.ecpmSpread, 0.0, 1.0);
    UnitTerms terms{
        .fillRate = m_Settings.fillRate,
        .loadSecondsMin = m_Settings.loadSecondsMin,
        .loadSecondsMax = m_Settings.loadSecondsMax,
        .displayFailureRate = m_Settings.displayFailureRate,
        .revenueMin = ecpm / 1000 * (1 - spread),
        .revenueMax = ecpm / 1000 * (1 + spread),
        .closableAfterSeconds = kind == Kind::Rewarded ? m_Settings.rewardedClosableAfterSeconds
                                                       : m_Settings.interstitialClosableAfterSeconds,
    };
    // Revenue overrides are per impression, not per thousand, and replace the eCPM result
    // outright.
    if (auto it = m_Settings.units.find(unit); it != m_Settings.units.end()) {
        const AdUnitSettings& o = it->second;
        terms.fillRate = o.fillRate.value_or(terms.fillRate);
        terms.loadSecondsMin = o.loadSecondsMin.value_or(terms.loadSecondsMin);
        terms.loadSecondsMax = o.loadSecondsMax.value_or(terms.loadSecondsMax);
        terms.displayFailureRate = o.displayFailureRate.value_or(terms.displayFailureRate);
        terms.revenueMin = o.revenueMin.value_or(terms.revenueMin);
        terms.revenueMax = o.revenueMax.value_or(terms.revenueMax);
        terms.closableAfterSeconds = o.closableAfterSeconds.value_or(terms.closableAfterSeconds);
    }
    // A range given the wrong way round is read as the one value its lower end names.
    terms.loadSecondsMax = std::max(terms.loadSecondsMax, terms.loadSecondsMin);
    // Checked after the overrides, since overriding one end can cross the other's default: a
    // revenueMin of 0.05 against a default maximum of 0.03 makes both 0.05.
    terms.revenueMax = std::max(terms.revenueMax, terms.revenueMin);
    return terms;
}

void SimulatedAdNetwork::After(double seconds, const char* what, const std::string& unit,
                               std::function<void()> action) {
    // Immediate actions, which include every Callback, get no delay line.
    if (seconds > 0)
        Engine::EventJournal::Note("ad_network_delay", [&] {
            json fields{{"for", what}, {"seconds", seconds}, {"real", RealForTrace()}};
            if (!unit.empty()) fields["unit"] = unit;
            return fields;
        });
    // Negative delays count as zero. The order number settles ties: two actions due at 12.0 with
    // orders 7 and 8 run in that order, so callbacks arrive in the sequence they were queued.
    Pending pending{Now() + std::max(0.0, seconds), m_NextOrder++, std::move(action)};
    auto at = std::upper_bound(m_Pending.begin(), m_Pending.end(), pending, [](const Pending& a, const Pending& b) {
        return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    m_Pending.insert(at, std::move(pending));
}

void SimulatedAdNetwork::Callback(std::string name, const std::string& unit, const AdInfo& info,
                                  std::function<void()> invoke) {
    // Everything is captured by value because the action runs after the caller has returned, when
    // the unit's own record may already have changed.
    After(0, "callback", unit, [this, name = std::move(name), unit, info, invoke = std::move(invoke)] {
        Engine::EventJournal::Note("ad_network_callback", [&] {
            json fields{{"callback", name}, {"real", RealForTrace()}};
            if (!unit.empty()) fields["unit"] = unit;
            fields.update(InfoFields(info));
            if (info.revenue > 0) fields["revenue"] = info.revenue;
            return fields;
        });
        invoke();
    });
}

void SimulatedAdNetwork::OnUpdate(Engine::Runtime&) {
    const double now = Now();
    // Actions may plan further actions while this loop runs. One that is due by the time read
    // above runs in this same pass; later ones wait for another update.
    while (!m_Pending.empty() && m_Pending.front().due <= now) {
        // Moved out and erased before it runs: the action can insert into m_Pending, which would
        // invalidate a reference to the front element.
        Pending next = std::move(m_Pending.front());
        m_Pending.erase(m_Pending.begin());
        next.action();
    }
    // A rewarded video watched to its closable time has earned its reward.
    if (m_FullScreenUnit.empty()) return;
    auto it = m_Units.find(m_FullScreenUnit);
    if (it == m_Units.end() || it->second.kind != Kind::Rewarded || it->second.rewardSent) return;
    // The small tolerance absorbs floating-point rounding in the sum that made closableAt. The
    // reward callback is queued after the loop above, so it is delivered at the next update.
    if (now >= it->second.closableAt - 1e-9) GrantReward(m_FullScreenUnit);
}

void SimulatedAdNetwork::SetUserId(const std::string& userId) {
    // The journal records whether an id was given, not the id itself; SetSdkKey does the same with
    // the key.
    Request("set_user_id", "", {{"set", !userId.empty()}});
    m_UserId = userId;
}

void SimulatedAdNetwork::SetSdkKey(const std::string& sdkKey) {
    Request("set_sdk_key", "", {{"set", !sdkKey.empty()}});
    m_SdkKey = sdkKey;
}

void SimulatedAdNetwork::SetHasUserConsent(bool hasUserConsent) {
    Request("set_has_user_consent", "", {{"value", hasUserConsent}});
    m_HasUserConsent = hasUserConsent;
}

void SimulatedAdNetwork::SetDoNotSell(bool doNotSell) {
    Request("set_do_not_sell", "", {{"value", doNotSell}});
    m_DoNotSell = doNotSell;
}

void SimulatedAdNetwork::InitializeSdk() {
    Request("initialize", "");
    // A repeated call is journalled but starts nothing, so OnSdkInitialized is raised once however
    // often this is called.
    if (m_Initialized || m_Initializing) return;
    if (m_SdkKey.empty()) Engine::Log::Warning("SimulatedAdNetwork: initialised without an SDK key");
    m_Initializing = true;
    // m_Initialized turns true before the callback is queued, so a listener can start loading from
    // inside OnSdkInitialized.
    After(m_Settings.initSeconds, "initialize", "", [this] {
        m_Initializing = false;
        m_Initialized = true;
        Callback("sdk_initialized", "", {}, [this] { OnSdkInitialized.Invoke(); });
    });
}

void SimulatedAdNetwork::Load(Kind kind, const std::string& unit) {
    Request(kind == Kind::Banner ? "load_banner" : kind == Kind::Rewarded ? "load_rewarded" : "load_interstitial", unit);
    const std::string failed = std::string(KindName(kind)) + "_load_failed";
    // Before initialisation a load just queues its failure; no unit is created or changed and no
    // random number is drawn.
    if (!m_Initialized) {
        const ErrorInfo error{ERROR_NOT_INITIALIZED, "the SDK is not initialised"};
        Callback(failed, unit, {}, [this, kind, unit, error] {
            if (kind == Kind::Banner)
                Banner.OnAdLoadFailed.Invoke(unit, error);
            else
                CallbacksOf(kind).OnAdLoadFailed.Invoke(unit, error);
        });
        return;
    }
    Unit& u = m_Units[unit];
    // One load at a time per unit: a request while it is loading, ready or on screen is journalled
    // and dropped without a callback. The reason "loaded" also covers an advert being shown.
    if (u.state != UnitState::Idle && u.kind == kind) {
        Request("load_ignored", unit, {{"reason", u.state == UnitState::Loading ? "loading" : "loaded"}});
        return;
    }
    u.kind = kind;
    u.state = UnitState::Loading;
    const UnitTerms terms = Terms(kind, unit);
    // Latency and fill are both drawn at the request, in this order, so the results do not depend
    // on which load finishes first. With a fill rate of 0.9, a draw of 0.85 fills and one of 0.95
    // does not.
    const double latency = Uniform(terms.loadSecondsMin, terms.loadSecondsMax);
    const bool filled = m_Random.Value() < terms.fillRate;
    After(latency, "load", unit, [this, unit, filled] { FinishLoad(unit, filled); });
}

void SimulatedAdNetwork::FinishLoad(const std::string& unit, bool filled) {
    Unit& u = m_Units[unit];
    // A finish that no longer matches a running load is dropped.
    if (u.state != UnitState::Loading) return;
    const Kind kind = u.kind;
    if (!filled) {
        // Back to Idle before the callback is queued, so a listener that loads again at once is
        // not ignored.
        u.state = UnitState::Idle;
        const ErrorInfo error{ERROR_NO_FILL, "no fill"};
        Callback(std::string(KindName(kind)) + "_load_failed", unit, {}, [this, kind, unit, error] {
            if (kind == Kind::Banner)
                Banner.OnAdLoadFailed.Invoke(unit, error);
            else
                CallbacksOf(kind).OnAdLoadFailed.Invoke(unit, error);
        });
        // A banner keeps trying on its own, as the strip refreshes.
        if (kind == Kind::Banner)
            After(m_Settings.bannerRefreshSeconds, "banner_reload", unit, [this, unit] { Load(Kind::Banner, unit); });
        return;
    }
    char creative[24];
    // Keeps the low 32 bits as eight hex digits; with the prefix and terminator that takes 12 of
    // the 24 bytes.
    std::snprintf(creative, sizeof creative, "cr-%08llx",
                  static_cast<unsigned long long>(m_Random.NextU64() & 0xffffffffull));
    u.state = UnitState::Ready;
    u.ad = AdInfo{.adUnitIdentifier = unit,
                  .networkName = kNetworks[m_Random.NextU64() % kNetworks.size()],
                  .creativeIdentifier = creative};
    // Copied for the callback, since u.ad can gain a placement or be replaced before the callback
    // runs.
    const AdInfo info = u.ad;
    Callback(std::string(KindName(kind)) + "_loaded", unit, info, [this, kind, unit, info] {
        if (kind == Kind::Banner)
            Banner.OnAdLoaded.Invoke(unit, info);
        else
            CallbacksOf(kind).OnAdLoaded.Invoke(unit, info);
    });
    // ShowBanner was called while the load was still running. The loaded callback is already
    // queued, so listeners hear of the load before the impression's revenue.
    if (kind == Kind::Banner && u.bannerWanted) ShowBannerNow(unit);
}

bool SimulatedAdNetwork::IsReady(Kind kind, const std::string& unit) const {
    auto it = m_Units.find(unit);
    return m_Initialized && it != m_Units.end() && it->second.kind == kind && it->second.state == UnitState::Ready;
}

void SimulatedAdNetwork::DisplayFailed(Kind kind, const std::string& unit, int code, const std::string& message) {
    AdInfo info{.adUnitIdentifier = unit};
    // Uses the unit's last advert when the kind matches, so the failure names its network and
    // creative; otherwise the info holds just the unit id.
    if (auto it = m_Units.find(unit); it != m_Units.end() && it->second.kind == kind) info = it->second.ad;
    const ErrorInfo error{code, message};
    Callback(std::string(KindName(kind)) + "_display_failed", unit, info,
             [this, kind, unit, error, info] { CallbacksOf(kind).OnAdDisplayFailed.Invoke(unit, error, info); });
}

void SimulatedAdNetwork::Show(Kind kind, const std::string& unit, const std::string& placement) {
    Request(kind == Kind::Rewarded ? "show_rewarded" : "show_interstitial", unit, {{"placement", placement}});
    // Tested before the on-screen check, so showing again the unit that is already on screen
    // reports not ready; the other error means a different unit holds the screen.
    if (!IsReady(kind, unit)) return DisplayFailed(kind, unit, ERROR_NOT_READY, "no advert is loaded");
    if (!m_FullScreenUnit.empty()) return DisplayFailed(kind, unit, ERROR_ALREADY_SHOWING, "an advert is on screen");
    Unit& u = m_Units[unit];
    u.ad.placement = placement;
    AdvertDisplay* display = Display();
    const UnitTerms terms = Terms(kind, unit);
    // With no display the test stops early and uses no random number.
    if (!display || m_Random.Value() < terms.displayFailureRate) {
        u.state = UnitState::Idle;  // a failed display uses the advert up
        return DisplayFailed(kind, unit, ERROR_DISPLAY_FAILED, display ? "the advert failed to play" : "no screen");
    }
    // The unit's state and m_FullScreenUnit are set before display->Show, so a hide or click event
    // raised during that call would already find its unit.
    u.state = UnitState::Showing;
    u.rewardSent = false;
    u.closableAt = Now() + terms.closableAfterSeconds;
    m_FullScreenUnit = unit;
    display->Show(AdvertDisplay::Advert{.kind = kind,
                                        .unitId = unit,
                                        .placement = placement,
                                        .network = u.ad.networkName,
                                        .creative = u.ad.creativeIdentifier,
                                        .closableAfter = terms.closableAfterSeconds});
    const AdInfo info = u.ad;
    Callback(std::string(KindName(kind)) + "_displayed", unit, info,
             [this, kind, unit, info] { CallbacksOf(kind).OnAdDisplayed.Invoke(unit, info); });
    // Queued after the displayed callback, so revenue is reported second.
    Impression(u);
}

void SimulatedAdNetwork::Impression(Unit& u) {
    const UnitTerms terms = Terms(u.kind, u.ad.adUnitIdentifier);
    // Both flags start false, so impressions pay the reduced rate until consent is given. With
    // defaults, a rewarded impression then pays 0.005 to 0.015 instead of 0.01 to 0.03.
    const bool personalised = m_HasUserConsent && !m_DoNotSell;
    // The revenue goes on a copy; u.ad stays without it, so the other callbacks do not report the
    // amount again.
    AdInfo paid = u.ad;
    paid.revenue = Uniform(terms.revenueMin, terms.revenueMax) * (personalised ? 1 : m_Settings.noConsentRevenueFactor);
    const Kind kind = u.kind;
    const std::string unit = paid.adUnitIdentifier;
    Callback(std::string(KindName(kind)) + "_revenue_paid", unit, paid, [this, kind, unit, paid] {
        if (kind == Kind::Banner)
            Banner.OnAdRevenuePaid.Invoke(unit, paid);
        else
            CallbacksOf(kind).OnAdRevenuePaid.Invoke(unit, paid);
    });
}

void SimulatedAdNetwork::GrantReward(const std::string& unit) {
    Unit& u = m_Units[unit];
    // Set as soon as the reward is queued, so neither the next update nor the close can grant it
    // twice.
    u.rewardSent = true;
    const AdInfo info = u.ad;
    const Reward reward{"reward", 1};
    Callback("rewarded_received_reward", unit, info,
             [this, unit, reward, info] { Rewarded.OnAdReceivedReward.Invoke(unit, reward, info); });
}

void SimulatedAdNetwork::OnDisplayHidden(Kind kind) {
    if (kind == Kind::Banner || m_FullScreenUnit.empty()) return;
    auto it = m_Units.find(m_FullScreenUnit);
    if (it == m_Units.end() || it->second.kind != kind) return;
    Unit& u = it->second;
    // Copied before the clear, because the reward and the hidden callback still need the name.
    const std::string unit = m_FullScreenUnit;
    m_FullScreenUnit.clear();
    // Closed the frame its close control showed: it was still watched to the end.
    if (kind == Kind::Rewarded && !u.rewardSent) {
        // Queued ahead of the hidden callback, so a listener learns of the reward before the
        // close. For a video closable at 115, a close at 115 earns it and one at 114 does not.
        if (Now() >= u.closableAt - 1e-9) GrantReward(unit);
    }
    // The advert is used up, so the unit needs a new load before it can show again; u.ad stays in
    // place for the callback.
    u.state = UnitState::Idle;
    const AdInfo info = u.ad;
    Callback(std::string(KindName(kind)) + "_hidden", unit, info,
             [this, kind, unit, info] { CallbacksOf(kind).OnAdHidden.Invoke(unit, info); });
}

void SimulatedAdNetwork::OnDisplayClicked(Kind kind) {
    if (kind == Kind::Banner) {
        // The event does not say which banner was clicked, so every banner unit now showing
        // reports the click.
        for (auto& [unit, u] : m_Units)
            if (u.kind == Kind::Banner && u.state == UnitState::Showing) {
                const AdInfo info = u.ad;
                Callback("banner_clicked", unit, info, [this, unit, info] { Banner.OnAdClicked.Invoke(unit, info); });
            }
        return;
    }
    auto it = m_Units.find(m_FullScreenUnit);
    if (it == m_Units.end() || it->second.kind != kind) return;
    const std::string unit = it->first;
    const AdInfo info = it->second.ad;
    Callback(std::string(KindName(kind)) + "_clicked", unit, info,
             [this, kind, unit, info] { CallbacksOf(kind).OnAdClicked.Invoke(unit, info); });
}

void SimulatedAdNetwork::CreateBanner(const std::string& unit, BannerPosition) {
    Request("create_banner", unit, {{"position", "bottom_center"}});
    Unit& u = m_Units[unit];
    // Creating the same banner again is harmless: its first call already started the load, and
    // failed fills retry by themselves.
    if (u.bannerCreated && u.kind == Kind::Banner) return;
    u.kind = Kind::Banner;
    u.bannerCreated = true;
    Load(Kind::Banner, unit);
}

void SimulatedAdNetwork::ShowBanner(const std::string& unit) {
    Request("show_banner", unit);
    auto it = m_Units.find(unit);
    if (it == m_Units.end() || !it->second.bannerCreated) {
        Engine::Log::Warning("SimulatedAdNetwork: banner '{}' shown before it was created; ignored", unit);
        return;
    }
    Unit& u = it->second;
    // Remembered even when nothing is ready yet; FinishLoad then shows the banner as soon as a
    // load fills.
    u.bannerWanted = true;
    if (u.state == UnitState::Ready) ShowBannerNow(unit);
}

void SimulatedAdNetwork::HideBanner(const std::string& unit) {
    Request("hide_banner", unit);
    auto it = m_Units.find(unit);
    if (it == m_Units.end() || it->second.kind != Kind::Banner) return;
    Unit& u = it->second;
    // Cleared before the state check, so hiding a banner that is still loading keeps it from
    // appearing when the load finishes.
    u.bannerWanted = false;
    if (u.state != UnitState::Showing) return;
    // The advert stays loaded, so a later ShowBanner can put it back without another load.
    u.state = UnitState::Ready;
    ++u.showCount;  // its pending refresh no longer applies
    if (AdvertDisplay* display = Display()) display->Hide(Kind::Banner);
}

void SimulatedAdNetwork::ShowBannerNow(const std::string& unit) {
    Unit& u = m_Units[unit];
    AdvertDisplay* display = Display();
    // The unit stays as it was, and no impression is paid or refresh planned.
    if (!display) return;
    u.state = UnitState::Showing;
    // Each show gets its own number, which its refresh carries. If show 3 is hidden, the count
    // becomes 4 and showing again makes it 5, so the refresh planned by show 3 does nothing and
    // just one chain of refreshes goes on.
    const uint64_t show = ++u.showCount;
    display->Show(AdvertDisplay::Advert{.kind = Kind::Banner,
                                        .unitId = unit,
                                        .network = u.ad.networkName,
                                        .creative = u.ad.creativeIdentifier});
    Impression(u);
    After(m_Settings.bannerRefreshSeconds, "banner_refresh", unit, [this, unit, show] { RefreshBanner(unit, show); });
}

void SimulatedAdNetwork::RefreshBanner(const std::string& unit, uint64_t show) {
    auto it = m_Units.find(unit);
    if (it == m_Units.end() || it->second.showCount != show || it->second.state != UnitState::Showing) return;
    // Reuses the loaded creative, pays again and plans the next refresh, so the cycle repeats
    // until the banner is hidden.
    ShowBannerNow(unit);  // a new impression on the same strip
}

}  // namespace Platform
