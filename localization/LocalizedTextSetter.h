#pragma once
#include <string>

#include "engine/core/Event.h"
#include "localization/LocalizedTextComponent.h"

namespace Vestra::Localization {

// Hands its localized text on through textChanged (to a label, a button's caption...). Scene
// fields "localizedText" and the older "localizedStringKey", moved into the text at start.
class LocalizedTextSetter : public LocalizedTextComponent {
public:
    std::string localizedStringKey;

    ::Engine::Event<const std::string&> textChanged;

protected:
    void Initialize() override;
    void TextUpdated() override;
};

}  // namespace Vestra::Localization
