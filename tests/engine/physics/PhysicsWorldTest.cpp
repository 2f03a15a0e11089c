/*
 * Tests the collision world directly, without a runtime or components. Small scenes with
 * worked-out distances cover shapes, raycasts, overlaps, layers and trigger phases. Two seeded
 * random tests then compare the world's results with a plain loop over all shapes, which catches
 * whatever the faster search might miss. Trigger events come out of Step, which compares the
 * contacts now with those of the step before, so the order of changes and steps matters
 * throughout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/base/Random.h"
#include "engine/physics/PhysicsWorld.h"

using namespace Engine;

namespace {

// Takes the full edge length, while Shape::Box takes half extents, hence the factor of 0.5. A cube
// of size 2 reaches 1 from its center along its own axes.
Shape Cube(Vector3 center, float size, float yawDegrees = 0) {
    return Shape::Box(center, Quaternion::Euler(0, yawDegrees, 0), Vector3::One() * (size * 0.5f));
}

// Leaves isDynamic at its default, which the broad phase test below expects to be false.
ColliderId AddStatic(PhysicsWorld& w, const Shape& s, int layer = 0, bool trigger = false) {
    ColliderDesc d;
    d.shape = s;
    d.layer = layer;
    d.isTrigger = trigger;
    return w.Add(d);
}

// Compares each axis on its own, so the tolerance applies per component and not to the distance.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(ShapeTest, OverlapTestsUseTheTrueShapes) {
    Shape turned = Cube({0, 0, 0}, 2, 45);  // corners reach 1.414 along x and z
    // Corner reach plus radius is 1.414 + 0.3 = 1.714, which is more than 1.6.
    EXPECT_TRUE(ShapeOverlapsSphere(turned, {1.6f, 0, 0}, 0.3f));
    // The point is 1.556 from the center along the diagonal, where the turned face is only 1 away.
    // The gap of 0.556 is more than the radius.
    EXPECT_FALSE(ShapeOverlapsSphere(turned, {1.1f, 0, 1.1f}, 0.3f));  // inside the bounds, off the box
    // The second cube's near face is at 2.3 - 1 = 1.3, short of the corner at 1.414. With the
    // center at 2.5 in the next case it is at 1.5 and they part.
    EXPECT_TRUE(ShapesOverlap(turned, Cube({2.3f, 0, 0}, 2)));
    EXPECT_FALSE(ShapesOverlap(turned, Cube({2.5f, 0, 0}, 2)));
    // The centers are 2.69 apart across two parallel faces that each reach 1, which leaves a gap
    // of 0.69. The bounds reach 1.414 each and overlap, as 1.9 is less than 2.83.
    EXPECT_FALSE(ShapesOverlap(turned, Cube({1.9f, 0, 1.9f}, 2, 45)));  // bounds overlap, boxes do not
    EXPECT_TRUE(ShapesOverlap(Shape::Sphere({0, 0, 0}, 1), Shape::Sphere({1.9f, 0, 0}, 1)));
    EXPECT_FALSE(ShapesOverlap(Shape::Sphere({0, 0, 0}, 1), Shape::Sphere({0, 2.1f, 0}, 1)));
}

TEST(PhysicsWorldTest, RaycastFindsNearestWithDistanceAndNormal) {
    PhysicsWorld w;
    // Along +x the ray meets the trigger at 1.5, the near cube at 4 and the far one at 9. Only the
    // far cube is on layer 3, so a mask can pick it out behind the others.
    ColliderId trigger = AddStatic(w, Cube({2, 0, 0}, 1), 0, true);
    ColliderId near = AddStatic(w, Cube({5, 0, 0}, 2));
    ColliderId far = AddStatic(w, Cube({10, 0, 0}, 2), 3);
    ColliderId turned = AddStatic(w, Cube({0, 0, 5}, 2, 45));
    ColliderId ball = AddStatic(w, Shape::Sphere({0, 0, -20}, 1));

    struct Case {
        Vector3 origin, direction;
        float maxDistance;
        uint32_t mask;
        bool triggers;
        std::optional<ColliderId> expected;
        float distance;
        Vector3 normal;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float s = std::sqrt(0.5f);
    // The ray at x = 0.3 meets the turned cube beside its corner. The corner is at 5 - 1.414 and
    // the face recedes by 0.3 there, giving 3.886 and a slanted normal. The ray from inside the
    // near cube skips that cube and reports the far one at 9 - 5 = 4.
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, inf, kAllLayers, false, near, 4, {-1, 0, 0}},
        {{0, 0, 0}, {3, 0, 0}, inf, kAllLayers, true, trigger, 1.5f, {-1, 0, 0}},  // direction need not be unit
        {{0, 0, 0}, {1, 0, 0}, inf, 1u << 3, false, far, 9, {-1, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, 3.9f, kAllLayers, false, std::nullopt, 0, {}},
        {{20, 0, 0}, {-1, 0, 0}, inf, kAllLayers, false, far, 9, {1, 0, 0}},
        {{5, 0, 0}, {1, 0, 0}, inf, kAllLayers, false, far, 4, {-1, 0, 0}},  // starts inside `near`
        {{0.3f, 0, 0}, {0, 0, 1}, inf, kAllLayers, false, turned, 5 - std::sqrt(2.f) + 0.3f, {s, 0, -s}},
        {{0, 0, 0}, {0, 0, -1}, inf, kAllLayers, false, ball, 19, {0, 0, 1}},
        {{0, 10, 5}, {0, -1, 0}, inf, kAllLayers, false, turned, 9, {0, 1, 0}},
        {{0, 0, 0}, {0, 1, 0}, inf, kAllLayers, true, std::nullopt, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ray from " << c.origin.x << "," << c.origin.y << "," << c.origin.z
                                        << " dir " << c.direction.x << "," << c.direction.y << "," << c.direction.z);
        auto hit = w.Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(hit.has_value(), c.expected.has_value());
        // The assertion above has already matched hit against expectation, so a miss here is an
        // expected one with nothing more to compare.
        if (!hit) continue;
        EXPECT_EQ(hit->collider, *c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        ExpectNear(hit->normal, c.normal);
        // Distances are in world units along the normalized direction. A direction of length 3
        // must still give 1.5 for the trigger, not 0.5.
        ExpectNear(hit->point, c.origin + c.direction.Normalized() * c.distance);
    }

    // The results have to come sorted by distance, nearest first.
    auto all = w.RaycastAll({0, 0, 0}, {1, 0, 0}, inf, kAllLayers, true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, trigger);
    EXPECT_EQ(all[1].collider, near);
    EXPECT_EQ(all[2].collider, far);
}

TEST(PhysicsWorldTest, OverlapSphereRespectsShapeMaskAndTriggers) {
    PhysicsWorld w;
    ColliderId box = AddStatic(w, Cube({0, 0, 0}, 2));
    ColliderId zone = AddStatic(w, Cube({3, 0, 0}, 2), 0, true);
    ColliderId other = AddStatic(w, Shape::Sphere({0, 0, 2.6f}, 1), 5);
    AddStatic(w, Cube({40, 0, 40}, 2));

    using Ids = std::vector<ColliderId>;
    // The nearest points of the box and the zone are both 0.707 from the query center. The ball's
    // center is 1.86 away, within the summed radii of 2. The comparison is by position in the
    // list, so the ids must come in the order the colliders were added.
    EXPECT_EQ(w.OverlapSphere({1.5f, 0, 1.5f}, 1.f), (Ids{box, other}));
    EXPECT_EQ(w.OverlapSphere({1.5f, 0, 1.5f}, 1.f, kAllLayers, true), (Ids{box, zone, other}));
    EXPECT_EQ(w.OverlapSphere({1.5f, 0, 1.5f}, 1.f, 1u << 5), (Ids{other}));
    // The box corner is now 0.8 off on both axes, or 1.13 away, outside the radius of 1. The ball
    // is 1.97 away and still counts.
    EXPECT_EQ(w.OverlapSphere({1.8f, 0, 1.8f}, 1.f), (Ids{other}));  // off the box corner
    // A sphere covering the whole scene returns each collider once, including the distant one
    // about 56.6 away.
    EXPECT_EQ(w.OverlapSphere({0, 0, 0}, 100.f, kAllLayers, true).size(), 4u);
}

TEST(PhysicsWorldTest, LayerMatrixIsSymmetricAndFiltersContacts) {
    PhysicsWorld w;
    w.IgnoreLayerCollision(8, 9);
    // The pair was set as 8, 9 and is read as 9, 8. Layer 8 must still collide with itself.
    EXPECT_TRUE(w.GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(w.GetIgnoreLayerCollision(8, 8));
    ColliderId zone = AddStatic(w, Cube({0, 0, 0}, 2), 8, true);
    ColliderDesc mover;
    mover.shape = Shape::Sphere({0, 0, 0}, 0.5f);
    mover.isDynamic = true;
    mover.layer = 9;
    ColliderId m = w.Add(mover);
    // The shapes overlap from the start, so only the layer filter keeps this step silent.
    EXPECT_TRUE(w.Step().empty());
    w.SetLayer(m, 10);
    auto events = w.Step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, TriggerPhase::Enter);
    // The pair 9 and 10 is allowed just as 8 and 10 was, so the contact goes on as Stay with no
    // Exit and Enter between.
    w.SetLayer(zone, 9);
    events = w.Step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, TriggerPhase::Stay);
    // Nothing moves here. Changing the matrix alone has to end a running contact with an Exit.
    w.IgnoreLayerCollision(9, 10);
    events = w.Step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, TriggerPhase::Exit);
}

// The grid must find exactly the pairs a test of every pair finds, as things move, grow and go.
TEST(PhysicsWorldTest, BroadPhaseAgreesWithTestingEveryPair) {
    // A fixed seed repeats the same run each time, so a failure can be reproduced from its step
    // number.
    Random rng(7);
    PhysicsWorld w(PhysicsWorldSettings{1.5f});
    // The test's own copy of what the world should hold. Each change to the world below must be
    // made here too, or the expected pairs drift from the real ones.
    struct Item {
        ColliderId id;
        Shape shape;
        bool trigger, dynamic;
        int layer;
    };
    std::vector<Item> items;
    auto randomShape = [&](float spread) {
        Vector3 c{rng.Range(-spread, spread), rng.Range(-1.f, 1.f), rng.Range(-spread, spread)};
        if (rng.Chance(0.5f)) return Shape::Sphere(c, rng.Range(0.1f, 1.5f));
        return Shape::Box(c, Quaternion::Euler(rng.Range(0.f, 90.f), rng.Range(0.f, 360.f), 0),
                          {rng.Range(0.1f, 2.f), rng.Range(0.1f, 2.f), rng.Range(0.1f, 2.f)});
    };
    w.IgnoreLayerCollision(1, 2);
    for (int i = 0; i < 300; ++i) {
        ColliderDesc d;
        // The first three are too big for the grid.
        d.shape = i < 3 ? Shape::Box({0, 0, 0}, Quaternion::Euler(0, float(i) * 30, 0), {30, 1, 0.5f}) : randomShape(20);
        d.isTrigger = rng.Chance(0.5f);
        // Every third item moves. Among the three big boxes that makes the first dynamic and the
        // other two static.
        d.isDynamic = i % 3 == 0;
        d.layer = rng.Range(0, 3);
        items.push_back({w.Add(d), d.shape, d.isTrigger, d.isDynamic, d.layer});
    }
    // Puts the smaller index first, so a pair has one key whichever way round an event names it.
    auto key = [](ColliderId a, ColliderId b) {
        return std::pair<uint32_t, uint32_t>(std::min(a.index, b.index), std::max(a.index, b.index));
    };
    // The contacts as known from events alone: Enter adds a pair, Exit removes it.
    std::set<std::pair<uint32_t, uint32_t>> reported;
    for (int step = 0; step < 30; ++step) {
        for (Item& it : items) {
            if (!it.dynamic) continue;
            it.shape = rng.Chance(0.1f) ? randomShape(20) : it.shape;  // teleports, or moves a little
            it.shape.center += Vector3{rng.Range(-0.3f, 0.3f), 0, rng.Range(-0.3f, 0.3f)};
            w.SetShape(it.id, it.shape);
        }
        if (step % 10 == 5) {  // one goes, another comes
            // Indices start at 3 so that the three big boxes stay for the whole run.
            Item& gone = items[size_t(rng.Range(3, int(items.size())))];
            // Remove returns the colliders that were touching the removed one. Their pairs are
            // dropped here because no Exit follows in a later step, and one would fail the erase
            // check below.
            for (ColliderId other : w.Remove(gone.id)) reported.erase(key(gone.id, other));
            ColliderDesc d;
            d.shape = randomShape(20);
            d.isDynamic = true;
            d.isTrigger = true;
            // The newcomer takes over the list slot of the one that left. Its layer is the
            // descriptor's default, recorded here as 0.
            gone = {w.Add(d), d.shape, true, true, 0};
        }
        if (step % 5 == 2) {  // static zones appear among the movers
            for (int n = 0; n < 10; ++n) {
                ColliderDesc d;
                d.shape = randomShape(20);
                d.isTrigger = true;
                items.push_back({w.Add(d), d.shape, true, false, 0});
            }
        }
        if (step % 10 == 8) {  // a static one is moved, and moves from then on
            // Takes the first item that is still static. At steps 8 and 18 that is one of the two
            // big static boxes, so moving colliders too big for the grid is covered as well.
            for (Item& it : items) {
                if (it.dynamic) continue;
                it.shape.center += Vector3{0.5f, 0, 0};
                w.SetShape(it.id, it.shape);
                // SetShape on a static collider makes it dynamic in the world, which the IsDynamic
                // check at the end of the step confirms.
                it.dynamic = true;
                break;
            }
        }
        for (const TriggerEvent& e : w.Step()) {
            switch (e.phase) {
                // An Enter must be new, while Exit and Stay need a pair already known. A doubled
                // or missing event fails here even if the sets would agree later.
                case TriggerPhase::Enter: EXPECT_TRUE(reported.insert(key(e.a, e.b)).second); break;
                case TriggerPhase::Exit: EXPECT_EQ(reported.erase(key(e.a, e.b)), 1u); break;
                case TriggerPhase::Stay: EXPECT_EQ(reported.count(key(e.a, e.b)), 1u); break;
            }
        }
        std::set<std::pair<uint32_t, uint32_t>> expected;
        for (size_t i = 0; i < items.size(); ++i)
            for (size_t j = i + 1; j < items.size(); ++j) {
                const Item &a = items[i], &b = items[j];
                // Mirrors the IgnoreLayerCollision(1, 2) call above in both directions.
                bool layers = !((a.layer == 1 && b.layer == 2) || (a.layer == 2 && b.layer == 1));
                // A pair counts when at least one side is a trigger, at least one is dynamic, the
                // layers may meet and the true shapes overlap. Two static colliders are never
                // expected, however they lie.
                if ((a.trigger || b.trigger) && (a.dynamic || b.dynamic) && layers && ShapesOverlap(a.shape, b.shape))
                    expected.insert(key(a.id, b.id));
            }
        // Stops at the first step that differs, since later steps build on the same set and would
        // only repeat the error.
        ASSERT_EQ(reported, expected) << "step " << step;
        for (const Item& it : items) ASSERT_EQ(w.IsDynamic(it.id), it.dynamic);
    }
}

TEST(PhysicsWorldTest, RaycastAgreesWithTestingEveryShape) {
    Random rng(11);
    PhysicsWorld w(PhysicsWorldSettings{1.f});
    std::vector<std::pair<ColliderId, Shape>> shapes;
    for (int i = 0; i < 200; ++i) {
        Vector3 c{rng.Range(-15.f, 15.f), rng.Range(-2.f, 2.f), rng.Range(-15.f, 15.f)};
        Shape s = rng.Chance(0.5f) ? Shape::Sphere(c, rng.Range(0.2f, 1.f))
                                   : Shape::Box(c, Quaternion::Euler(0, rng.Range(0.f, 360.f), 0), {0.5f, 0.5f, 0.5f});
        shapes.push_back({AddStatic(w, s), s});
    }
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
        Vector3 origin{rng.Range(-20.f, 20.f), rng.Range(-3.f, 3.f), rng.Range(-20.f, 20.f)};
        Vector3 dir = Vector3{rng.Range(-1.f, 1.f), rng.Range(-0.2f, 0.2f), rng.Range(-1.f, 1.f)}.Normalized();
        float maxDistance = rng.Range(5.f, 40.f);
        std::optional<float> best;
        // The reference answer is the nearest hit over all shapes, found with the same origin,
        // direction and reach as the world's own raycast.
        for (auto& [id, s] : shapes)
            if (auto h = RaycastShape(s, origin, dir, maxDistance))
                if (!best || h->distance < *best) best = h->distance;
        auto hit = w.Raycast(origin, dir, maxDistance);
        // Misses must agree too, so a hit that the world overlooks or invents is caught before
        // distances are compared.
        ASSERT_EQ(hit.has_value(), best.has_value()) << "ray " << i;
        if (hit) {
            EXPECT_NEAR(hit->distance, *best, 1e-4f) << "ray " << i;
            ++hits;
        }
    }
    EXPECT_GT(hits, 30);  // the rays do meet things
}

// Follows one overlapping pair whose shapes stay put, so each event comes from a change of flags
// alone. Contacts need a trigger on one side and a dynamic collider on either.
TEST(PhysicsWorldTest, MovingTriggerMeetsMovingSolidAfterFlagChanges) {
    PhysicsWorld w;
    ColliderDesc d;
    d.shape = Shape::Sphere({0, 0, 0}, 1);
    d.isDynamic = true;
    ColliderId a = w.Add(d);
    // The descriptor is reused with only its shape changed, so both spheres are dynamic and solid.
    d.shape = Shape::Sphere({0.5f, 0, 0}, 1);
    ColliderId b = w.Add(d);
    EXPECT_TRUE(w.Step().empty());  // two solids
    w.SetTrigger(b, true);
    auto events = w.Step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, TriggerPhase::Enter);
    w.SetTrigger(b, false);
    events = w.Step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, TriggerPhase::Exit);
    w.SetTrigger(a, true);  // now the other way round, and the trigger goes static and back
    w.SetDynamic(a, false);
    // The trigger is now static but the other sphere still moves, so the pair qualifies and enters
    // anew after the Exit above.
    EXPECT_EQ(w.Step().size(), 1u);
    // Going back to dynamic must not restart the contact, so the next event is a Stay and not a
    // second Enter.
    w.SetDynamic(a, true);
    events = w.Step();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, TriggerPhase::Stay);
    // Removing a collider in contact leaves no Exit for the next step.
    w.Remove(a);
    EXPECT_TRUE(w.Step().empty());
}
