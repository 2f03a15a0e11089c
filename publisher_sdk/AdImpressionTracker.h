#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Quillon::HyperCasual {

// Keeps the player's lifetime advert revenue ("AdImpressionTracker", child of the mediation
// provider) and sends a one-time event as it passes each revenue floor. The total survives
// restarts in the preferences; a stored or paid amount that is not a finite number of 0 or more
// counts as 0, with a warning.
class AdImpressionTracker : public Engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "AdImpressionTracker";
    static constexpr const char* LIFETIME_REVENUE_KEY = "Orvex_LIFETIME_REVENUE";
    static constexpr const char* FLOOR_EVENT_PREFIX = "ad_revenue_over_";

    // Reads the stored total.
    void Initialize();
    // Counts the revenue of an impression whose record is present (not null).
    void TrackImpression(const nlohmann::json& impressionRecord, const std::string& mediationName, double revenue);
    void IncreaseLifetimeRevenue(std::optional<double> revenue);

    double LifetimeRevenue() const { return lifetimeRevenue; }
    const std::vector<double>& RevenueFloors() const { return revenueFloors; }
    int32_t ActualFloor() const { return actualFloor; }

    // A number in any of the invariant culture's styles: surrounding spaces, a leading or trailing
    // sign, parentheses for a negative, thousands separators, a currency sign, an exponent.
    static std::optional<double> ParseNumber(std::string_view text);
    // The shortest text that reads back as the same double ("0.11", "2", "1e-07").
    static std::string NumberText(double value);
    // "ad_revenue_over_0_1" for 0.1, "ad_revenue_over_1" for 1.0.
    static std::string FloorEventName(double floor);
    // The amount as a revenue: itself when finite and 0 or more, else 0 with a warning naming `what`.
    static double SaneRevenue(double amount, std::string_view what);

private:
    double lifetimeRevenue = 0;
    std::vector<double> revenueFloors{0.1, 0.2, 0.3, 0.4, 0.5, 1.0, 2.0};
    int32_t actualFloor = 0;
};

}  // namespace Quillon::HyperCasual
