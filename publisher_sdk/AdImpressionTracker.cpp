/*
 * Keeps a running total of advert revenue as text in the preferences and logs an event for each
 * floor the total passes. Initialize parses the stored text and must run before the first
 * impression, which would otherwise overwrite the stored total with its own amount.
 * TrackImpression feeds IncreaseLifetimeRevenue, which adds, checks the floors and saves. Stored
 * and new amounts both go through SaneRevenue, so the total never turns negative or NaN.
 */
#include "publisher_sdk/AdImpressionTracker.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/StorageService.h"
#include "engine/storage/Preferences.h"
#include "publisher_sdk/FirebaseBinding.h"

namespace Quillon::HyperCasual {

namespace {

// Compares characters directly, so the result depends on no locale and a negative char is fine,
// unlike with std::isspace.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The invariant culture's currency sign, and the dollar a text written elsewhere may carry.
bool StripCurrency(std::string_view& text) {
    // The first sign is two bytes in UTF-8, so signs are compared and cut as strings. One call
    // removes one sign at most.
    for (std::string_view sign : {std::string_view("\xC2\xA4"), std::string_view("$")}) {
        if (text.starts_with(sign)) {
            text.remove_prefix(sign.size());
            return true;
        }
        if (text.ends_with(sign)) {
            text.remove_suffix(sign.size());
            return true;
        }
    }
    return false;
}

Engine::Preferences* Prefs(Engine::Runtime& runtime) {
    auto* storage = runtime.GetSystem<Engine::StorageService>();
    return storage ? &storage->GetPreferences() : nullptr;
}

}  // namespace

std::optional<double> AdImpressionTracker::ParseNumber(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        negative = true;
        text = Trim(text.substr(1, text.size() - 2));
    }
    // Tried both before and after the sign, so "$-5" and "-$5" each give -5.
    if (StripCurrency(text)) text = Trim(text);
    bool signSeen = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = negative != (text.front() == '-');
        signSeen = true;
        text = Trim(text.substr(1));
    } else if (!text.empty() && (text.back() == '-' || text.back() == '+')) {
        negative = negative != (text.back() == '-');
        signSeen = true;
        text = Trim(text.substr(0, text.size() - 1));
    }
    if (StripCurrency(text)) text = Trim(text);
    if (text.empty() || (signSeen && (text.front() == '-' || text.front() == '+'))) return std::nullopt;
    // Thousands separators belong to the whole part only.
    std::string digits;
    const size_t wholeEnd = std::min(text.find_first_of(".eE"), text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // In "1,234.5" wholeEnd is 5, so the comma at 1 is dropped and 1234.5 is parsed. A comma
        // at 0 or after the point stays in and fails the parse.
        if (text[i] == ',' && i < wholeEnd && i > 0) continue;
        digits += text[i];
    }
    double value = 0;
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, value, std::chars_format::general);
    // from_chars also accepts "inf" and "nan", so a caller must still check the value, as
    // Initialize does through SaneRevenue.
    if (ec != std::errc() || ptr != end || digits.front() == '-' || digits.front() == '+') return std::nullopt;
    return negative ? -value : value;
}

std::string AdImpressionTracker::NumberText(double value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string AdImpressionTracker::FloorEventName(double floor) {
    std::string name = FLOOR_EVENT_PREFIX + NumberText(floor);
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

double AdImpressionTracker::SaneRevenue(double amount, std::string_view what) {
    if (std::isfinite(amount) && amount >= 0) return amount;
    Engine::Log::Warning("AdImpressionTracker: {} {} is not an amount of 0 or more; counted as 0", what, amount);
    return 0;
}

void AdImpressionTracker::Initialize() {
    lifetimeRevenue = 0;
    Engine::Preferences* prefs = Prefs(GetRuntime());
    if (!prefs || !prefs->HasKey(LIFETIME_REVENUE_KEY)) return;
    const std::string stored = prefs->GetString(LIFETIME_REVENUE_KEY);
    const std::optional<double> parsed = ParseNumber(stored);
    if (!parsed) {
        Engine::Log::Warning("AdImpressionTracker: stored {} '{}' is not a number; counted as 0", LIFETIME_REVENUE_KEY,
                             stored);
        return;
    }
    lifetimeRevenue = SaneRevenue(*parsed, "the stored lifetime revenue");
}

void AdImpressionTracker::TrackImpression(const nlohmann::json& impressionRecord, const std::string&, double revenue) {
    if (!impressionRecord.is_null()) IncreaseLifetimeRevenue(revenue);
}

void AdImpressionTracker::IncreaseLifetimeRevenue(std::optional<double> revenue) {
    if (revenue) lifetimeRevenue += SaneRevenue(*revenue, "an impression's revenue");
    // No conversion reporter exists on this platform to hear the total.
    while (actualFloor < static_cast<int32_t>(revenueFloors.size()) && lifetimeRevenue > revenueFloors[actualFloor]) {
        // The floors must ascend, as the loop stops at the first one not exceeded. With
        // actualFloor at 1, a total going from 0.15 to 0.35 logs 0.2 and 0.3 and leaves
        // actualFloor at 3. That index is not stored, so after a restart the floors already passed
        // reach LogEventOnce again.
        const double floor = revenueFloors[actualFloor];
        ++actualFloor;
        FirebaseBinding::LogEventOnce(FloorEventName(floor));
    }
    Engine::Preferences* prefs = Prefs(GetRuntime());
    if (!prefs) {
        Engine::Log::Warning("AdImpressionTracker: no preferences store; the lifetime revenue is not kept");
        return;
    }
    // Stored as text because NumberText and ParseNumber give back exactly the same double.
    prefs->SetString(LIFETIME_REVENUE_KEY, NumberText(lifetimeRevenue));
    prefs->Save();
}

}  // namespace Quillon::HyperCasual
