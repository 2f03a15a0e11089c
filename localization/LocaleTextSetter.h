#pragma once
#include "localization/LocalizedTextSetter.h"

namespace Vestra::Localization {

// The former name of LocalizedTextSetter, kept for scenes that use it.
class LocaleTextSetter : public LocalizedTextSetter {};

}  // namespace Vestra::Localization
