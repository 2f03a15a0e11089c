// Trigger detection for 200 moving colliders among 500 static trigger volumes, per fixed step.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace Engine;

namespace {

constexpr int kZones = 500;
constexpr int kMovers = 200;
constexpr float kHalfArea = 30.f;  // a 60 m square: zones cover about half of it
// Both benchmarks advance the movers and step the physics by this same 1/60 s.
constexpr float kStep = 1.f / 60.f;

struct Mover {
    Vector3 position;
    Vector3 velocity;
    // The velocity turns only after the move, so a mover may end a step just outside the square,
    // by at most 2 m/s / 60 = about 0.033 m. The next step then carries it back in.
    void Advance() {
        position += velocity * kStep;
        if (position.x < -kHalfArea || position.x > kHalfArea) velocity.x = -velocity.x;
        if (position.z < -kHalfArea || position.z > kHalfArea) velocity.z = -velocity.z;
    }
};

// The generator is shared by reference, so these draws continue where MakeZones stopped. Both
// benchmarks seed it with 3 and make the zones first, which gives them the same layout; swapping
// the two calls in one of them would end that.
std::vector<Mover> MakeMovers(Random& rng) {
    std::vector<Mover> movers;
    for (int i = 0; i < kMovers; ++i)
        movers.push_back({{rng.Range(-kHalfArea, kHalfArea), 0, rng.Range(-kHalfArea, kHalfArea)},
                          {rng.Range(-2.f, 2.f), 0, rng.Range(-2.f, 2.f)}});
    return movers;
}

struct ZonePlacement {
    Vector3 center, size;
    float yaw;
};

std::vector<ZonePlacement> MakeZones(Random& rng) {
    std::vector<ZonePlacement> zones;
    for (int i = 0; i < kZones; ++i)
        zones.push_back({{rng.Range(-kHalfArea, kHalfArea), 0.5f, rng.Range(-kHalfArea, kHalfArea)},
                         {rng.Range(1.f, 3.f), 1.f, rng.Range(1.f, 3.f)},
                         rng.Range(0.f, 90.f)});
    return zones;
}

void BM_WorldTriggerStep(benchmark::State& state) {
    Random rng(3);
    PhysicsWorld world;
    for (const ZonePlacement& z : MakeZones(rng)) {
        ColliderDesc d;
        // The size is halved here, so a 3 m side is passed as 1.5, while the component benchmark
        // hands SetSize the whole size.
        d.shape = Shape::Box(z.center, Quaternion::Euler(0, z.yaw, 0), z.size * 0.5f);
        d.isTrigger = true;
        world.Add(d);
    }
    std::vector<Mover> movers = MakeMovers(rng);
    std::vector<ColliderId> ids;
    for (const Mover& m : movers) {
        ColliderDesc d;
        d.shape = Shape::Sphere(m.position, 0.3f);
        d.isDynamic = true;
        // ids runs parallel to movers: the id at index i belongs to the mover at index i, which
        // the timed loop relies on.
        ids.push_back(world.Add(d));
    }
    size_t events = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < movers.size(); ++i) {
            movers[i].Advance();
            // Every shape is replaced before Step(), so the step sees all the movers at their new
            // places.
            world.SetShape(ids[i], Shape::Sphere(movers[i].position, 0.3f));
        }
        events += world.Step().size();
    }
    state.counters["events/step"] = benchmark::Counter(double(events) / double(state.iterations()));
}
BENCHMARK(BM_WorldTriggerStep)->Unit(benchmark::kMicrosecond);

// Shares its name with benchmark::Counter, so the library's type is written with its namespace
// below.
class Counter : public Component {
public:
    // Must be set before the first trigger callback, since the handlers write through it
    // unchecked. All instances in the benchmark point to one total.
    size_t* count = nullptr;
    void OnTriggerEnter(Collider&) override { ++*count; }
    void OnTriggerStay(Collider&) override { ++*count; }
    void OnTriggerExit(Collider&) override { ++*count; }
};

// The same through the components: transforms read, bodies stepped, events handed to every component.
void BM_SystemTriggerStep(benchmark::State& state) {
    Random rng(3);
    Runtime rt;
    PhysicsSystem& physics = rt.AddSystem<PhysicsSystem>();
    size_t delivered = 0;
    for (const ZonePlacement& z : MakeZones(rng)) {
        GameObject& g = rt.CreateGameObject("zone");
        g.GetTransform().SetPosition(z.center);
        g.GetTransform().SetEulerAngles({0, z.yaw, 0});
        auto& box = g.AddComponent<BoxCollider>();
        box.SetSize(z.size);
        box.SetTrigger(true);
        g.AddComponent<Counter>().count = &delivered;
    }
    std::vector<Mover> movers = MakeMovers(rng);
    std::vector<Transform*> transforms;
    for (const Mover& m : movers) {
        GameObject& g = rt.CreateGameObject("customer");
        g.GetTransform().SetPosition(m.position);
        g.AddComponent<SphereCollider>().SetRadius(0.3f);
        g.AddComponent<Rigidbody>().SetKinematic(true);
        g.AddComponent<Counter>().count = &delivered;
        transforms.push_back(&g.GetTransform());
    }
    // One untimed step with the movers at their starting places takes the first round of events;
    // the total is then cleared, so only handler calls from the timed steps are reported.
    physics.Simulate(kStep);
    delivered = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < movers.size(); ++i) {
            movers[i].Advance();
            transforms[i]->SetPosition(movers[i].position);
        }
        physics.Simulate(kStep);
    }
    // Zones and movers both carry a Counter, so this counts handler calls, not overlapping pairs.
    state.counters["handler calls/step"] = benchmark::Counter(double(delivered) / double(state.iterations()));
}
BENCHMARK(BM_SystemTriggerStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
