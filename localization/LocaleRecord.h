#pragma once

namespace Vestra::Localization {

// A record without fields of its own, kept for data that names it.
struct LocaleRecord {};

}  // namespace Vestra::Localization
