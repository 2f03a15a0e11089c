#pragma once
#include <functional>
#include <vector>

#include "engine/base/Vector3.h"
#include "engine/tween/TweenDriver.h"

namespace Engine {

enum class PathType { Linear, CatmullRom };

// Moves a point from where it is through a list of points at constant speed, along straight
// segments or a Catmull-Rom curve through every point.
class PathDriver final : public TweenDriver {
public:
    PathDriver(std::function<Vector3()> getter, std::function<void(Vector3)> setter, std::vector<Vector3> points,
               PathType type);
    // Relative: the points are offsets from the start.
    void Begin(bool relative, bool from) override;
    void Apply(float eased, float linear) override;

private:
    Vector3 At(float distance) const;

    std::function<Vector3()> m_Get;
    std::function<void(Vector3)> m_Set;
    std::vector<Vector3> m_Points;
    PathType m_Type;
    std::vector<Vector3> m_Samples;    // the path as a polyline
    std::vector<float> m_Distances;    // path length up to each sample
};

}  // namespace Engine
