/*
 * Lists the casing choices that TextUtility::ToCase switches on by value.
 */
#pragma once
#include <cstdint>

namespace Vestra {

enum class TextCaseFormat : int32_t { Raw = 0, UpperCase = 1, LowerCase = 2, SentenceCase = 3, TitleCase = 4 };

}  // namespace Vestra
