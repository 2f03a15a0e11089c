#pragma once
#include "salon/SettingToggle.h"

namespace Tarvo::Tech {

// The sound switch.
class VolumeController : public SettingToggle {
public:
    // Holds the sound setting, despite its name: it is read from CanPlaySound.
    bool isMusicOn = true;
    void Toggle() { Flip(); }

protected:
    // Returned by reference so that the base class can change isMusicOn itself.
    bool& Switch() override { return isMusicOn; }
    bool ReadSetting(const SettingsManager& settings) const override;
    void WriteSetting(SettingsManager& settings, bool value) const override;
};

}  // namespace Tarvo::Tech
