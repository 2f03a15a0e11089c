/*
 * Sets up a runtime with the physics system and builds the zones and walkers that trigger tests
 * use. Both builders attach a TriggerLog, which turns the trigger callbacks of its object into
 * text lines. The logs all write into the fixture's one list, so the lines keep the order in which
 * events were delivered across objects. Tests step the runtime and then call Take to compare the
 * lines.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace PhysicsTest {

using Lines = std::vector<std::string>;

// Writes "<self> enter|stay|exit <other>" for every trigger event its object gets.
class TriggerLog : public Engine::Component {
public:
    // Holds the list by reference, so the list must outlive any event this component can receive.
    explicit TriggerLog(Lines& lines) : m_Lines(lines) {}
    std::function<void(Engine::Collider&)> onEnter;

    void OnTriggerEnter(Engine::Collider& other) override {
        // The line is written before the callback runs, so lines caused by the callback come after
        // the one for the event itself.
        Write("enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay(Engine::Collider& other) override { Write("stay", other); }
    void OnTriggerExit(Engine::Collider& other) override { Write("exit", other); }

private:
    void Write(const char* what, Engine::Collider& other) {
        m_Lines.push_back(GetGameObject().Name() + " " + what + " " + other.GetGameObject().Name());
    }
    Lines& m_Lines;
};

class PhysicsFixture : public testing::Test {
protected:
    // Must stay above the physics member, whose initializer calls AddSystem on it.
    Engine::Runtime rt;
    Engine::PhysicsSystem& physics = rt.AddSystem<Engine::PhysicsSystem>();
    Lines lines;

    // The zone has no rigidbody, and its layer and position are set before the collider is added.
    Engine::GameObject& Zone(const std::string& name, Engine::Vector3 at, Engine::Vector3 size, int layer = 0) {
        Engine::GameObject& g = rt.CreateGameObject(name);
        g.SetLayer(layer);
        g.GetTransform().SetPosition(at);
        auto& box = g.AddComponent<Engine::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(true);
        g.AddComponent<TriggerLog>(lines);
        return g;
    }
    // A walker with a small sphere; with a kinematic body like the player, or without like a customer.
    Engine::GameObject& Walker(const std::string& name, Engine::Vector3 at, bool body, int layer = 0) {
        Engine::GameObject& g = rt.CreateGameObject(name);
        g.SetLayer(layer);
        g.GetTransform().SetPosition(at);
        // The sphere stays solid, so it is the zone that supplies the trigger when the two meet.
        g.AddComponent<Engine::SphereCollider>().SetRadius(0.25f);
        if (body) g.AddComponent<Engine::Rigidbody>().SetKinematic(true);
        g.AddComponent<TriggerLog>(lines);
        return g;
    }
    Lines Take() {
        // Swapping leaves the shared list empty, so the next call returns only the events since
        // this one.
        Lines out;
        out.swap(lines);
        return out;
    }
};

}  // namespace PhysicsTest
