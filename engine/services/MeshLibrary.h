#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/System.h"
#include "engine/services/Mesh.h"
#include "engine/services/Resources.h"

namespace Engine {

// The run's models by resource name ("Models/Chair"), each read once: a model that fails to load
// is logged once and stays absent, so whatever draws it falls back to a box. Main thread only.
class MeshLibrary : public System {
public:
    explicit MeshLibrary(Resources resources) : m_Resources(std::move(resources)) {}

    // The model, shared so that a frame that keeps it outlives a reload; null when it fails.
    std::shared_ptr<const Mesh> Get(std::string_view name);
    size_t LoadedCount() const { return m_Meshes.size(); }

private:
    Resources m_Resources;
    std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> m_Meshes;
};

}  // namespace Engine
