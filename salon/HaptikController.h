/*
 * Adapts SettingToggle to vibration by supplying the flag and the setting access it works with.
 */
#pragma once
#include "salon/SettingToggle.h"

namespace Tarvo::Tech {

// The vibration switch.
class HaptikController : public SettingToggle {
public:
    bool isVibrationOn = true;
    void toggle() { Flip(); }

protected:
    // Returned by reference, so the base class can change isVibrationOn in place.
    bool& Switch() override { return isVibrationOn; }
    bool ReadSetting(const SettingsManager& settings) const override;
    void WriteSetting(SettingsManager& settings, bool value) const override;
};

}  // namespace Tarvo::Tech
