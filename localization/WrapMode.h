#pragma once
#include "engine/base/EnumNames.h"
#include "engine/core/FieldCodec.h"

namespace Vestra::Localization {

enum class WrapMode { NotAllowed = 0, Allowed = 1 };

inline constexpr auto kWrapModeNames =
    ::Engine::MakeEnumNames<WrapMode>("wrap mode", {{"NotAllowed", WrapMode::NotAllowed}, {"Allowed", WrapMode::Allowed}});

}  // namespace Vestra::Localization

// Scene files name a wrap mode ("Allowed") or give its value (1).
template <>
struct Engine::FieldCodec<Vestra::Localization::WrapMode> : Engine::NamedEnumCodec<Vestra::Localization::kWrapModeNames> {};
