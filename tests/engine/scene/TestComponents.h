/*
 * Supplies the components that the scene and template tests name in their JSON, and a fixture that
 * registers them. The components report what happened to them, either as lines in a journal shared
 * through the runtime or as values kept in their own fields.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Template.h"
#include "fixtures/SceneFixture.h"

namespace SceneTest {

using namespace Engine;

// Every handler call of the test components, in order.
struct Journal final : System {
    std::vector<std::string> lines;
};

// Finds the journal through the component's runtime, so components need no pointer to it. Without
// a journal the line is dropped.
inline void Note(Component& c, const std::string& line) {
    if (auto* j = c.GetRuntime().GetSystem<Journal>()) j->lines.push_back(line);
}

struct Recorder : Component {
    std::string m_Label;
    std::string m_Peer;  // an object it looks for in Awake
    bool m_Updated = false;
    void Awake() override {
        Note(*this, m_Label + " Awake");
        if (!m_Peer.empty()) Note(*this, m_Label + (GetRuntime().Find(m_Peer) ? " sees " : " misses ") + m_Peer);
    }
    void OnEnable() override { Note(*this, m_Label + " OnEnable"); }
    void Start() override { Note(*this, m_Label + " Start"); }
    void Update() override {
        // exchange returns the old flag while setting it, so only the first Update is noted and
        // expected journals do not depend on how many frames ran.
        if (!std::exchange(m_Updated, true)) Note(*this, m_Label + " Update");
    }
    void OnDisable() override { Note(*this, m_Label + " OnDisable"); }
    void OnDestroy() override { Note(*this, m_Label + " OnDestroy"); }
};

struct Spinner : Component {
    float m_Speed = 0;
};

struct Linker : Component {
    Ref<GameObject> m_Target;
    Ref<Spinner> m_Spinner;
    Template m_Spawn;
    // Stays -1 if the spinner reference was empty in Awake, which tells that case from a speed of
    // 0.
    float m_SpeedSeenInAwake = -1;
    void Awake() override {
        if (m_Spinner) m_SpeedSeenInAwake = m_Spinner->m_Speed;
    }
};

// Instantiates its template under its own object at Start.
struct Spawner : Component {
    Template m_Spawn;
    void Start() override { Instantiate(GetRuntime(), m_Spawn, &GetGameObject()); }
};

// Keeps the first instance across scene loads; a later copy removes itself.
struct Singleton : Component {
    int m_Id = 0;
    void Awake() override {
        for (Singleton* other : GetRuntime().FindObjectsOfType<Singleton>(true))
            if (other != this) {
                // Returns before the object could be marked persistent. Destruction is deferred,
                // so the object's other components still run their creation handlers.
                GetRuntime().Destroy(GetGameObject());
                return;
            }
        GetRuntime().DontDestroyOnLoad(GetGameObject());
    }
};

// A fixture with the test components registered and a journal.
struct Fixture : SceneFixture {
    Journal& journal;
    // The base is constructed first, so the runtime is ready to take the journal. Registration has
    // to come before any load: the strings are the type and field names used in JSON, and a name
    // not listed here is reported as unknown.
    Fixture() : journal(Runtime().AddSystem<Journal>()) {
        Register<Recorder>("Recorder").Field("m_Label", &Recorder::m_Label).Field("m_Peer", &Recorder::m_Peer);
        Register<Spinner>("Spinner").Field("m_Speed", &Spinner::m_Speed);
        Register<Linker>("Linker")
            .Field("m_Target", &Linker::m_Target)
            .Field("m_Spinner", &Linker::m_Spinner)
            .Field("m_Spawn", &Linker::m_Spawn);
        Register<Spawner>("Spawner").Field("m_Spawn", &Spawner::m_Spawn);
        Register<Singleton>("Singleton").Field("m_Id", &Singleton::m_Id);
    }
};

}  // namespace SceneTest
