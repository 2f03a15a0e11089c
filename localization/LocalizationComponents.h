#pragma once

namespace Engine {
class ComponentRegistry;
}

namespace Vestra::Localization {

// The localized label and the localized text components, with their scene fields.
void RegisterLocalizationComponents(::Engine::ComponentRegistry& registry);

}  // namespace Vestra::Localization
