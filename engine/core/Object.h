#pragma once
#include <memory>

namespace Engine {

// Shared by an object and every handle to it; cleared when the object is destroyed,
// so handles read as none without ever touching freed memory.
struct ObjectLife {
    class Object* object = nullptr;
};

// Base of everything in a scene that can be destroyed: scene objects and components.
class Object {
public:
    Object() : m_Life(std::make_shared<ObjectLife>(ObjectLife{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { m_Life->object = nullptr; }

    // False once destroyed (also after an immediate destroy whose memory is freed later).
    bool IsAlive() const { return m_Life->object != nullptr; }
    const std::shared_ptr<ObjectLife>& Life() const { return m_Life; }

protected:
    // The object is gone for every handle from now on.
    void Kill() { m_Life->object = nullptr; }

private:
    std::shared_ptr<ObjectLife> m_Life;
};

}  // namespace Engine
