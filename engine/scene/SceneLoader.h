#pragma once
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/BuildList.h"

namespace Engine {

class Runtime;

// Reads scenes from <content>/scenes/<Name>.json for the runtime's SceneManager.
//
// A scene file:
//   {"objects": [
//     {"id": "counter", "name": "Counter", "active": true, "layer": 0, "tag": "Untagged",
//      "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [x, y, z],
//      "components": [{"type": "BoxCollider", "enabled": true, "m_Size": [1, 1, 1], "m_IsTrigger": true}],
//      "children": [ ...objects... ]},
//     {"template": "Customer", "id": "c1", "name": "Customer 1", "position": [0, 0, 2],
//      "overrides": [{"object": "Body/Hair", "type": "Hair", "m_Length": 3}]}
//   ]}
// Every key of an object is optional; pose values are local to the parent, rotation in Euler degrees.
// Component fields are those registered in the runtime's ComponentRegistry and are read by their
// FieldCodec; {"ref": "id"} names another object of the same file (forward too). A template object
// builds content/templates/<Name>.json (one object in this format, its ids local to it) and then
// applies its own keys to the template's root; an override sets fields of a component of the root
// or of the child at "object" (a path of names), and its references name ids of this file.
// Unknown keys and fields are errors. Errors name the file, the object, the component and the field.
//
// The build list is <content>/scenes/build.json: {"scenes": ["Splash", "Salon"]}.
class SceneLoader {
public:
    // Makes LoadSceneNow(name) read scenes/<name>.json, adds the TemplateLibrary system and takes the
    // build list from scenes/build.json when there is one. False (and logged) when build.json is bad.
    static bool Install(Runtime& runtime, const std::filesystem::path& contentDirectory);
    static bool Install(Runtime& runtime);  // the runtime's configured content directory

    // Builds the objects of one parsed scene file, unbuilt, into the scene being loaded.
    // `file` names it in errors ("scenes/Salon.json").
    static bool Build(Runtime& runtime, const nlohmann::json& scene, const std::string& file, std::string& error);
    // The list of scenes/build.json; none when the file is absent; `error` set when it is bad.
    static std::optional<BuildList> ReadBuildList(const std::filesystem::path& contentDirectory, std::string& error);
};

}  // namespace Engine
