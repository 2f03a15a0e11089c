#pragma once
#include "engine/base/EnumNames.h"

namespace Vestra::Localization {

enum class WrapMode { NotAllowed = 0, Allowed = 1 };

inline constexpr auto kWrapModeNames =
    ::Engine::MakeEnumNames<WrapMode>("wrap mode", {{"NotAllowed", WrapMode::NotAllowed}, {"Allowed", WrapMode::Allowed}});

}  // namespace Vestra::Localization
