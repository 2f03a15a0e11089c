#pragma once
#include <optional>
#include <string>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"

namespace Engine {

class Runtime;

// The root of a new template instance, or the reason there is none.
struct InstantiateResult {
    Ref<GameObject> object;  // none if the template is bad (or the instance destroyed itself in Awake)
    std::string error;

    explicit operator bool() const { return error.empty(); }
    GameObject* operator->() const { return object.Get(); }
    GameObject& operator*() const { return *object; }
};

// Builds the template's tree under `parent` (a root of the active scene when null), reads its
// fields, then activates it: creation handlers run now, Start at the next frame's start.
// `position` and `rotation` are world-space; without them the template's own local pose is kept.
// A bad template builds nothing, runs no handler, logs and returns the error.
InstantiateResult Instantiate(Runtime& runtime, const Template& t, GameObject* parent = nullptr,
                              std::optional<Vector3> position = std::nullopt,
                              std::optional<Quaternion> rotation = std::nullopt);
// The same, by name through the runtime's TemplateLibrary.
InstantiateResult Instantiate(Runtime& runtime, const std::string& templateName, GameObject* parent = nullptr,
                              std::optional<Vector3> position = std::nullopt,
                              std::optional<Quaternion> rotation = std::nullopt);

}  // namespace Engine
