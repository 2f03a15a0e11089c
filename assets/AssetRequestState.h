/*
 * Names the step an asset request is in, idle when none.
 */
#pragma once
#include <cstdint>

namespace Vestra::Assets {

enum class AssetRequestState : int32_t { Idle = 0, Downloading = 1, Loading = 2 };

}  // namespace Vestra::Assets
