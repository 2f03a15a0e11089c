/*
 * Supplies the read and write steps of a boolean setting, backed by the sound flag in
 * SettingsManager.
 */
#include "salon/VolumeController.h"

#include "idle_arcade/SettingsManager.h"

namespace Tarvo::Tech {

bool VolumeController::ReadSetting(const SettingsManager& settings) const { return settings.CanPlaySound(); }
void VolumeController::WriteSetting(SettingsManager& settings, bool value) const { settings.SetCanPlaySound(value); }

}  // namespace Tarvo::Tech
