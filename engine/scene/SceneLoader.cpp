/*
 * Connects scene files on disk to the runtime's scene system. Install() registers a callback that,
 * for each scene load, parses the scene's file and passes it to Build(), which checks the top
 * level and leaves the objects to an ObjectTreeBuilder. Install() also reads the optional build
 * list, once. Errors travel up as one string that starts with the relative file name.
 */
#include "engine/scene/SceneLoader.h"

#include "engine/base/JsonText.h"

#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/ObjectTreeBuilder.h"
#include "engine/scene/TemplateLibrary.h"

namespace Engine {

namespace {
using json = nlohmann::json;

// The parsed file, or null with the reason (parse errors carry their byte position).
std::optional<json> ReadJson(const std::filesystem::path& path, const std::string& file, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = file + ": cannot read the file";
        return std::nullopt;
    }
    std::optional<json> parsed = JsonText::Parse(std::string(std::istreambuf_iterator<char>(in), {}), error);
    // Parse() left its bare reason in `error`; the file name is put in front of it here.
    if (!parsed) error = file + ": invalid JSON: " + error;
    return parsed;
}
}  // namespace

bool SceneLoader::Install(Runtime& runtime) { return Install(runtime, runtime.Config().contentDirectory); }

bool SceneLoader::Install(Runtime& runtime, const std::filesystem::path& contentDirectory) {
    // A library that is already there is kept, so a repeated Install adds no second one.
    if (!runtime.GetSystem<TemplateLibrary>()) runtime.AddSystem<TemplateLibrary>(contentDirectory);
    // The directory is captured by copy because the callback outlives this call.
    runtime.Scenes().SetSceneBuilder([contentDirectory](Runtime& rt, Scene& scene, std::string& error) {
        const std::string file = "scenes/" + scene.Name() + ".json";
        // The document must outlive Build(): the builder keeps pointers into it until the fields
        // are read.
        auto doc = ReadJson(contentDirectory / file, file, error);
        return doc && Build(rt, *doc, file, error);
    });
    std::string error;
    auto list = ReadBuildList(contentDirectory, error);
    // ReadBuildList() returns nothing both for an absent file and for a bad one; only `error`
    // tells them apart. The scene builder set above stays in place either way.
    if (!error.empty()) {
        Log::Error("{}", error);
        return false;
    }
    if (list) runtime.Scenes().SetBuildList(std::move(*list));
    return true;
}

bool SceneLoader::Build(Runtime& runtime, const json& scene, const std::string& file, std::string& error) {
    if (!scene.is_object() || !scene.contains("objects")) {
        error = file + ": expected {\"objects\": [...]}";
        return false;
    }
    for (auto& [key, value] : scene.items())
        if (key != "objects") {
            error = file + ": unknown key '" + key + "'";
            return false;
        }
    ObjectTreeBuilder builder(runtime);
    // Nothing is activated or discarded here; the objects are left unbuilt for the scene load in
    // progress.
    if (builder.AddObjects(scene["objects"], file) && builder.ReadFields()) return true;
    error = builder.Error();
    return false;
}

std::optional<BuildList> SceneLoader::ReadBuildList(const std::filesystem::path& contentDirectory,
                                                    std::string& error) {
    const std::string file = "scenes/build.json";
    std::error_code ec;
    if (!std::filesystem::exists(contentDirectory / file, ec)) return std::nullopt;
    auto doc = ReadJson(contentDirectory / file, file, error);
    if (!doc) return std::nullopt;
    // "scenes" must be the only key, so {"scenes": [], "x": 1} is refused as well.
    const json* scenes = doc->is_object() && doc->size() == 1 && doc->contains("scenes") ? &(*doc)["scenes"] : nullptr;
    if (!scenes || !scenes->is_array()) {
        error = file + ": expected {\"scenes\": [\"Name\", ...]}";
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const json& n : *scenes) {
        if (!n.is_string()) {
            // names.size() is the index of the bad entry, as every earlier one was added:
            // ["Splash", 3] reports scene 1.
            error = file + ": scene " + std::to_string(names.size()) + ": expected a name, found " + n.type_name();
            return std::nullopt;
        }
        names.push_back(n.get<std::string>());
    }
    return BuildList(std::move(names));
}

}  // namespace Engine
