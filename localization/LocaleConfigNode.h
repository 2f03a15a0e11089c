#pragma once
#include "localization/LocalizationConfigNode.h"

namespace Vestra::Localization {

// A configuration node under its other name.
struct LocaleConfigNode : LocalizationConfigNode {};

}  // namespace Vestra::Localization
