#pragma once
#include <nlohmann/json.hpp>

#include "core/AdvertisingIdentifierStatus.h"
#include "core/ConfigNode.h"
#include "core/PropertyReader.h"

namespace Vestra::Advertisements {

// The advertisements service's node "ads".
struct AdvertisementsConfigNode : ConfigNode {
    static constexpr const char* Key = "ads";
    static constexpr const char* DefaultNodeFileName = "Advertisements Config Node";

    // Answered inside an editor only, which this program never is; carried with its default.
    AdvertisingIdentifierStatus editorAdvertisementIdentifierStatus = EditorDefault();

    // Supported, no error, and a fresh GUID as the identifier.
    static AdvertisingIdentifierStatus EditorDefault();

    VESTRA_PROPERTY_FIELDS(AdvertisementsConfigNode, editorAdvertisementIdentifierStatus)
};

}  // namespace Vestra::Advertisements
