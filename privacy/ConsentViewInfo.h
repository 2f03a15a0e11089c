#pragma once
#include "core/ConsentType.h"

namespace Vestra {
class TypeInfo;
}

namespace Vestra::Privacy {

// A configured view type and every consent type the configuration gives it.
struct ConsentViewInfo {
    const TypeInfo* Type = nullptr;  // owned by the type registry, which outlives the service
    ConsentType ConsentTypes = ConsentType::None;
};

}  // namespace Vestra::Privacy
