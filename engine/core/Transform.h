#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"

namespace Engine {

class GameObject;

// Position, rotation and scale of a scene object, relative to its parent.
// The hierarchy links are kept by the engine and cleared when an object is destroyed.
class Transform {
public:
    explicit Transform(GameObject& owner) : m_Owner(&owner) {}

    Vector3 LocalPosition() const { return m_LocalPosition; }
    void SetLocalPosition(Vector3 p) {
        m_LocalPosition = p;
        Changed();
    }
    Quaternion LocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(Quaternion q) {
        m_LocalRotation = q;
        Changed();
    }
    Vector3 LocalScale() const { return m_LocalScale; }
    void SetLocalScale(Vector3 s) {
        m_LocalScale = s;
        Changed();
    }
    Vector3 LocalEulerAngles() const { return m_LocalRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Quaternion Rotation() const;
    void SetRotation(Quaternion world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    void Translate(Vector3 worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(m_LocalRotation * Quaternion::Euler(eulerDegrees)); }
    void LookAt(Vector3 worldTarget);

    GameObject* Parent() const { return m_Parent; }
    GameObject& Owner() const { return *m_Owner; }
    // Re-parents; keeps the world pose unless told otherwise. A null parent makes it a root.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return m_Children.size(); }
    GameObject& GetChild(size_t index) const { return *m_Children.at(index); }
    const std::vector<GameObject*>& Children() const { return m_Children; }
    // Direct child by name, or a path of names separated by '/'.
    GameObject* Find(std::string_view path) const;
    bool IsChildOf(const GameObject& ancestor) const;
    void SetSiblingIndex(size_t index);

    // Changes whenever the world pose may have moved since the version was last read (this object
    // or an ancestor changed), so a reader can skip what stood still.
    uint32_t WorldVersion() const {
        EnsureWorld();
        return m_WorldVersion;
    }

private:
    friend class Runtime;
    GameObject* m_Owner;
    GameObject* m_Parent = nullptr;
    std::vector<GameObject*> m_Children;
    Vector3 m_LocalPosition;
    Quaternion m_LocalRotation;
    Vector3 m_LocalScale = Vector3::One();

    // The world pose is computed on demand and kept until this object or an ancestor changes. A
    // stale transform has only stale descendants, so marking stops at the first stale one.
    void Changed();
    void EnsureWorld() const;
    mutable Vector3 m_WorldPosition;
    mutable Quaternion m_WorldRotation;
    mutable Vector3 m_WorldScale = Vector3::One();
    mutable bool m_WorldStale = true;
    uint32_t m_WorldVersion = 0;
};

}  // namespace Engine
