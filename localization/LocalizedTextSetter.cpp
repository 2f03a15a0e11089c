#include "localization/LocalizedTextSetter.h"

#include "engine/core/GameObject.h"
#include "logging/Log.h"

namespace Vestra::Localization {

void LocalizedTextSetter::Initialize() {
    if (!localizedStringKey.empty()) {
        if (localizedText.IsEmpty()) {
            localizedText = LocalizedText(localizedStringKey);
            localizedStringKey.clear();
        } else {
            Log::ErrorFormat(GetGameObject(),
                             "LocalizedTextSetter contains legacy localization key ({0}), but it cannot be restored to "
                             "already filled localizedText ({1}).",
                             localizedStringKey, localizedText.Key());
        }
    }
    LocalizedTextComponent::Initialize();
}

void LocalizedTextSetter::TextUpdated() { textChanged.Invoke(localizedText.Value()); }

}  // namespace Vestra::Localization
