/*
 * Ties this controller's setting to the haptics flag in SettingsManager, for both reading and
 * writing.
 */
#include "salon/HaptikController.h"

#include "idle_arcade/SettingsManager.h"

namespace Tarvo::Tech {

bool HaptikController::ReadSetting(const SettingsManager& settings) const { return settings.CanPlayHaptik(); }
void HaptikController::WriteSetting(SettingsManager& settings, bool value) const { settings.SetCanPlayHaptik(value); }

}  // namespace Tarvo::Tech
