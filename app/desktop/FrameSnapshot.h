#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/services/Mesh.h"
#include "engine/services/Visual.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine {
class Runtime;
}

namespace Salon::Desktop {

struct Pose {
    Engine::Vector3 position;
    Engine::Quaternion rotation = Engine::Quaternion::Identity();
    Engine::Vector3 scale{1, 1, 1};
};

// Ground first, then solids back to front, then what flies to the screen (coins bound for the
// coin panel), which no solid may hide.
enum class Layer { Ground, Solid, Screen };

struct VisualRecord {
    const void* key = nullptr;  // identity across steps only, never followed
    Pose pose;
    Engine::Visual::Shape shape = Engine::Visual::Shape::Box;
    Engine::Vector3 size{1, 1, 1}, center;  // a mesh's scale and offset
    Engine::Color color;
    // Set for a Mesh shape whose model loaded; one that did not is recorded as a box.
    std::shared_ptr<const Engine::Mesh> mesh;
    Layer layer = Layer::Solid;
    bool castsShadow = false;
};

// A text or image that hangs in the world (no canvas above it): drawn facing the view.
struct WorldLabel {
    const void* key = nullptr;
    Pose pose;
    Engine::Vector2 size;  // world units
    Engine::Color color;
    bool isText = false;
    std::string text;
    int fontSize = 14;
    bool bold = false;
    Engine::Font font;
    float lineSpacing = 1;
    bool fitted = false;  // laid out by its label: drawn as given at fontScale
    float fontScale = 1;
    Engine::TextAlignment alignment = Engine::TextAlignment::MiddleCenter;
    std::string sprite;  // an image's picture ("UI/Coin"); empty: its plain shape
    bool filled = false;
    Engine::FillMethod fillMethod = Engine::FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
};

struct BurstRecord {
    uint64_t id = 0;
    Engine::Vector3 position;
    Engine::Color color;
    float age = 0, duration = 1;
    bool looping = false;
};

// What the world looks like at the end of one step, copied so that drawing between steps reads
// no game object and can blend two steps.
struct FrameSnapshot {
    bool hasCamera = false;
    Pose camera;
    float fieldOfView = 60;
    Engine::Color background{0.19f, 0.3f, 0.47f, 1};
    Engine::Color ambient{0.2f, 0.2f, 0.2f, 1};
    std::vector<VisualRecord> visuals;
    std::vector<WorldLabel> labels;
    std::vector<BurstRecord> bursts;
    int64_t frame = 0;

    static FrameSnapshot Capture(Engine::Runtime& runtime);
    // Transforms of `to` moved back towards `from` by 1 - t (objects new in `to` stay put).
    static FrameSnapshot Blend(const FrameSnapshot& from, const FrameSnapshot& to, float t);
};

}  // namespace Salon::Desktop
