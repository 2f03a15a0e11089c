#pragma once
#include <cstdint>

#include "engine/base/EnumNames.h"
#include "engine/core/FieldCodec.h"

namespace Vestra {

enum class TextCaseFormat : int32_t { Raw = 0, UpperCase = 1, LowerCase = 2, SentenceCase = 3, TitleCase = 4 };

inline constexpr auto kTextCaseFormatNames = ::Engine::MakeEnumNames<TextCaseFormat>(
    "text case format", {{"Raw", TextCaseFormat::Raw},
                         {"UpperCase", TextCaseFormat::UpperCase},
                         {"LowerCase", TextCaseFormat::LowerCase},
                         {"SentenceCase", TextCaseFormat::SentenceCase},
                         {"TitleCase", TextCaseFormat::TitleCase}});

}  // namespace Vestra

// Scene files name a case format ("UpperCase") or give its value (1).
template <>
struct Engine::FieldCodec<Vestra::TextCaseFormat> : Engine::NamedEnumCodec<Vestra::kTextCaseFormatNames> {};
