/*
 * Builds a template's object tree and brings it to life. The by-name overload looks the template
 * up and passes it to the other, which builds the tree, reads its fields, sets the pose and
 * activates the root last. Failures on both paths are reported to the scene system and returned as
 * the result's error.
 */
#include "engine/scene/Instantiate.h"

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/ObjectTreeBuilder.h"
#include "engine/scene/TemplateLibrary.h"

namespace Engine {

namespace {
InstantiateResult Failed(Runtime& runtime, const std::string& name, std::string error) {
    runtime.Scenes().ReportLoadFailure("cannot instantiate template '" + name + "': " + error);
    return {nullptr, std::move(error)};
}
}  // namespace

InstantiateResult Instantiate(Runtime& runtime, const Template& t, GameObject* parent, std::optional<Vector3> position,
                              std::optional<Quaternion> rotation) {
    ObjectTreeBuilder builder(runtime);
    GameObject* root = builder.AddTemplate(t, parent);
    if (!root || !builder.ReadFields()) {
        builder.Discard();
        return Failed(runtime, t.name, builder.Error());
    }
    // Set before Activate(), so the handlers it runs already see the final pose.
    if (position) root->GetTransform().SetPosition(*position);
    if (rotation) root->GetTransform().SetRotation(*rotation);
    // Taken before Activate(), so the result does not rest on a raw pointer if a handler destroys
    // the root.
    Ref<GameObject> instance(root);
    runtime.Activate(*root);
    return {instance, {}};
}

InstantiateResult Instantiate(Runtime& runtime, const std::string& templateName, GameObject* parent,
                              std::optional<Vector3> position, std::optional<Quaternion> rotation) {
    TemplateLibrary* library = runtime.GetSystem<TemplateLibrary>();
    if (!library) return Failed(runtime, templateName, "no template library (SceneLoader::Install)");
    std::string error;
    Template t = library->Get(templateName, &error);
    if (!t) return Failed(runtime, templateName, error);
    return Instantiate(runtime, t, parent, position, rotation);
}

}  // namespace Engine
