#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

// A loaded scene: it owns its objects, in creation order.
class Scene {
public:
    Scene(std::string name, int buildIndex) : m_Name(std::move(name)), m_BuildIndex(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return m_Name; }
    int BuildIndex() const { return m_BuildIndex; }
    // May still hold destroyed objects (IsAlive() false) until the runtime compacts the list.
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return m_Objects; }
    // Objects not destroyed (the list may still hold destroyed ones until the runtime compacts it).
    size_t ObjectCount() const { return m_Objects.size() - m_DeadCount; }
    std::vector<GameObject*> RootObjects() const;

private:
    friend class Runtime;
    friend class SceneManager;
    std::string m_Name;
    int m_BuildIndex;
    std::vector<std::unique_ptr<GameObject>> m_Objects;
    size_t m_DeadCount = 0;
};

}  // namespace Engine
