/*
 * Puts many kinds of tween through one shared check and a few through checks of their own. Each
 * row of the table supplies a function that starts the tween, one that reads the value it drives
 * and one that gives the expected end. The shared test samples that value halfway, one frame
 * before the end, at the end and some time after it. The remaining tests look at what happens on
 * the way: the height of a jump, the speed along a path, and shakes that depend on the seed.
 */
#include <functional>
#include <vector>

#include "TweenFixture.h"

using namespace Engine;
using namespace TweenTest;

namespace {

// Flattening every type to a list of floats lets one comparison serve all kinds. It is exact and
// component by component, so a quaternion with all signs flipped would count as different even
// though it is the same rotation.
std::vector<float> Floats(Vector3 v) { return {v.x, v.y, v.z}; }
std::vector<float> Floats(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
std::vector<float> Floats(Color c) { return {c.r, c.g, c.b, c.a}; }

// One tween kind: started on a fresh object at (1, 2, 3), run for 1 s.
struct KindCase {
    const char* name;
    // Takes the runtime as well, because the local kinds create a parent object before they start.
    std::function<Tween(Runtime&, GameObject&)> start;
    // Must read in the same space as the end value: the local kinds are read through local
    // position or rotation.
    std::function<std::vector<float>(GameObject&)> read;
    std::function<std::vector<float>(GameObject&)> expectedEnd;  // computed on the object before it starts
    // Kinds that return to their start use Linear instead, and the paths use InOutSine.
    Ease ease = Ease::OutBack;  // overshoots, so an end value reached by blending would miss
};

Transform& T(GameObject& g) { return g.GetTransform(); }
// Dereferences the lookup directly, so the object must already have a Gauge; the shared test adds
// one before starting any kind.
Gauge& G(GameObject& g) { return *g.GetComponent<Gauge>(); }
std::vector<float> Position(GameObject& g) { return Floats(T(g).Position()); }
std::vector<float> LocalPosition(GameObject& g) { return Floats(T(g).LocalPosition()); }
std::vector<float> Rotation(GameObject& g) { return Floats(T(g).Rotation()); }
std::vector<float> LocalRotation(GameObject& g) { return Floats(T(g).LocalRotation()); }
std::vector<float> Scale(GameObject& g) { return Floats(T(g).LocalScale()); }
auto Fixed(std::vector<float> v) {
    // The list is copied into the lambda, since the table outlives the argument it was built from.
    return [v](GameObject&) { return v; };
}

// Gives the object a parent that is moved, turned and scaled, so local and world values differ and
// a tween that mixed up the two would miss its end value. Returns the child, which lets the call
// sit inside the one that starts the tween.
GameObject& UnderParent(Runtime& rt, GameObject& g) {
    GameObject& parent = rt.CreateGameObject("parent");
    T(parent).SetPosition({10, 0, 0});
    T(parent).SetLocalRotation(Quaternion::Euler(0, 90, 0));
    T(parent).SetLocalScale({2, 2, 2});
    T(g).SetParent(&parent, true);
    return g;
}

// Every row lasts 1 s, which the sampling times in the shared test rely on. Punches and shakes
// pass their own reader as the expected end, because they must come back to where they began.
const KindCase kKinds[] = {
    {"Move", [](Runtime&, GameObject& g) { return Tweens::Move(T(g), {4, 5, 6}, 1); }, Position, Fixed({4, 5, 6})},
    {"LocalMove", [](Runtime& rt, GameObject& g) { return Tweens::LocalMove(T(UnderParent(rt, g)), {4, 5, 6}, 1); },
     LocalPosition, Fixed({4, 5, 6})},
    {"MoveX", [](Runtime&, GameObject& g) { return Tweens::MoveX(T(g), 7, 1); }, Position, Fixed({7, 2, 3})},
    {"MoveY", [](Runtime&, GameObject& g) { return Tweens::MoveY(T(g), 7, 1); }, Position, Fixed({1, 7, 3})},
    {"MoveZ", [](Runtime&, GameObject& g) { return Tweens::MoveZ(T(g), 7, 1); }, Position, Fixed({1, 2, 7})},
    {"RotateEuler", [](Runtime&, GameObject& g) { return Tweens::Rotate(T(g), Vector3{0, 90, 30}, 1); }, Rotation,
     Fixed(Floats(Quaternion::Euler(0, 90, 30)))},
    {"RotateQuaternion",
     [](Runtime&, GameObject& g) { return Tweens::Rotate(T(g), Quaternion::AngleAxis(135, {1, 1, 0}), 1); },
     Rotation, Fixed(Floats(Quaternion::AngleAxis(135, {1, 1, 0})))},
    {"RotateBeyond360",
     [](Runtime&, GameObject& g) {
         // Two full turns end at the orientation they started from, so a blend along the shortest
         // way would not turn at all and would fail the halfway check.
         return Tweens::Rotate(T(g), Vector3{0, 720, 0}, 1, Tweens::RotateMode::Beyond360).SetRelative();
     },
     Rotation, Fixed(Floats(Quaternion::Euler(0, 720, 0)))},
    {"LocalRotate",
     [](Runtime& rt, GameObject& g) { return Tweens::LocalRotate(T(UnderParent(rt, g)), Vector3{45, 0, 0}, 1); },
     LocalRotation, Fixed(Floats(Quaternion::Euler(45, 0, 0)))},
    {"ScaleVector", [](Runtime&, GameObject& g) { return Tweens::Scale(T(g), Vector3{2, 3, 4}, 1); }, Scale,
     Fixed({2, 3, 4})},
    {"ScaleUniform", [](Runtime&, GameObject& g) { return Tweens::Scale(T(g), 2.5f, 1); }, Scale,
     Fixed({2.5f, 2.5f, 2.5f})},
    {"PunchPosition", [](Runtime&, GameObject& g) { return Tweens::PunchPosition(T(g), {0, 1, 0}, 1); }, Position,
     Position, Ease::Linear},
    {"PunchScale", [](Runtime&, GameObject& g) { return Tweens::PunchScale(T(g), {0.5f, 0.5f, 0.5f}, 1); }, Scale,
     Scale, Ease::Linear},
    {"ShakePosition", [](Runtime&, GameObject& g) { return Tweens::ShakePosition(T(g), 1, 0.5f); }, Position,
     Position, Ease::Linear},
    {"ShakeScale", [](Runtime&, GameObject& g) { return Tweens::ShakeScale(T(g), 1, 0.5f); }, Scale, Scale,
     Ease::Linear},
    {"PathLinear",
     [](Runtime&, GameObject& g) { return Tweens::Path(T(g), {{2, 2, 3}, {2, 6, 3}, {5, 5, 5}}, 1); }, Position,
     Fixed({5, 5, 5}), Ease::InOutSine},
    {"PathCatmullRom",
     [](Runtime&, GameObject& g) {
         return Tweens::Path(T(g), {{2, 2, 3}, {2, 6, 3}, {5, 5, 5}}, 1, PathType::CatmullRom);
     },
     Position, Fixed({5, 5, 5}), Ease::InOutSine},
    {"Jump", [](Runtime&, GameObject& g) { return Tweens::Jump(T(g), {6, 2, 3}, 2, 2, 1); }, Position,
     Fixed({6, 2, 3})},
    {"LocalJump",
     [](Runtime& rt, GameObject& g) { return Tweens::LocalJump(T(UnderParent(rt, g)), {0, 1, 0}, 2, 1, 1); },
     LocalPosition, Fixed({0, 1, 0})},
    {"FloatTo",
     [](Runtime&, GameObject& g) {
         // The accessors run long after this function has returned, so they capture the pointer by
         // value; the gauge itself lives on with its object.
         Gauge* gauge = &G(g);
         return Tweens::To(
             *gauge, [gauge] { return gauge->value; }, [gauge](float v) { gauge->value = v; }, 0.3f, 1);
     },
     [](GameObject& g) { return std::vector<float>{G(g).value}; }, Fixed({0.3f})},
    {"ColourTo",
     [](Runtime&, GameObject& g) {
         Gauge* gauge = &G(g);
         return Tweens::Colour(
             *gauge, [gauge] { return gauge->colour; }, [gauge](Color c) { gauge->colour = c; },
             Color{0.1f, 0.2f, 0.7f, 0.3f}, 1);
     },
     [](GameObject& g) { return Floats(G(g).colour); }, Fixed({0.1f, 0.2f, 0.7f, 0.3f})},
    {"Fill",
     [](Runtime&, GameObject& g) {
         Gauge* gauge = &G(g);
         return Tweens::Fill(
             *gauge, [gauge] { return gauge->value; }, [gauge](float v) { gauge->value = v; }, 0.7f, 1);
     },
     [](GameObject& g) { return std::vector<float>{G(g).value}; }, Fixed({0.7f})},
    {"FadeColour",
     [](Runtime&, GameObject& g) {
         Gauge* gauge = &G(g);
         // Fading changes alpha alone: the expected colour keeps the gauge's initial 1, 0.5 and
         // 0.25, and its last component goes from 1 to 0.1.
         return Tweens::Fade(
             *gauge, [gauge] { return gauge->colour; }, [gauge](Color c) { gauge->colour = c; }, 0.1f, 1);
     },
     [](GameObject& g) { return Floats(G(g).colour); }, Fixed({1, 0.5f, 0.25f, 0.1f})},
};

}  // namespace

class TweenKinds : public TweenFixture {};

TEST_F(TweenKinds, EveryKindEndsExactlyAtItsEndValueAfterItsDuration) {
    for (const KindCase& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        GameObject& g = Make({1, 2, 3});
        g.AddComponent<Gauge>();
        Tween tween = kind.start(rt, g).SetEase(kind.ease);
        // No frame has run yet, so both lists hold the starting state. They are read after the
        // start function because giving the object a parent can change its local values.
        const std::vector<float> end = kind.expectedEnd(g);
        const std::vector<float> start = kind.read(g);
        Seconds(0.5);
        // OutBack is already about 1.09 of the way here, past the end but not on it. For punches
        // and shakes start and end are equal, so these two checks show that the value has left its
        // rest position.
        EXPECT_NE(kind.read(g), end) << "halfway";
        EXPECT_NE(kind.read(g), start) << "halfway";
        // Adds 3 frames to the 4 already run. The tween needs 8, so it must still be active after
        // the seventh.
        Seconds(0.5 - kFrame);
        EXPECT_TRUE(tween.IsActive()) << "one frame before the end";
        Seconds(kFrame);
        EXPECT_FALSE(tween.IsActive());
        EXPECT_EQ(kind.read(g), end);
        Seconds(0.5);
        EXPECT_EQ(kind.read(g), end) << "a finished tween leaves the value alone";
    }
}

TEST_F(TweenKinds, JumpArcsAboveTheStraightLine) {
    GameObject& g = Make({0, 0, 0});
    Tweens::Jump(g.GetTransform(), {4, 0, 0}, 2, 1, 1).SetEase(Ease::Linear);
    // Start and end are both at y = 0, so the height comes from the arc alone. Halfway through a
    // single jump of height 2 it is at its peak, with x half of 4.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(g.GetTransform().Position().x, 2);
    EXPECT_FLOAT_EQ(g.GetTransform().Position().y, 2);
}

TEST_F(TweenKinds, PathPassesThroughEveryPointAtConstantSpeed) {
    GameObject& g = Make({0, 0, 0});
    // Two legs of 1 and 3 units: a quarter of the time reaches the corner.
    Tweens::Path(g.GetTransform(), {{1, 0, 0}, {1, 3, 0}}, 1).SetEase(Ease::Linear);
    Seconds(0.25);
    EXPECT_NEAR(g.GetTransform().Position().x, 1, 1e-5f);
    EXPECT_NEAR(g.GetTransform().Position().y, 0, 1e-5f);
    // At half the time 2 of the 4 units are covered: the whole first leg and 1 unit up the second.
    Seconds(0.25);
    EXPECT_NEAR(g.GetTransform().Position().y, 1, 1e-5f);
}

TEST_F(TweenKinds, ShakesRepeatForTheSameSeed) {
    // Builds a runtime of its own for each recording, so the random state comes from the given
    // seed and not from earlier tests or the fixture. The 8 frames of 1/8 s cover the whole 1 s
    // shake.
    auto record = [](uint64_t seed) {
        Runtime other(RuntimeConfig{.seed = seed, .frameDeltaTime = kFrame});
        other.AddSystem<TweenSystem>();
        GameObject& g = other.CreateGameObject("shaken");
        Tweens::ShakePosition(g.GetTransform(), 1, 1);
        std::vector<float> xs;
        for (int i = 0; i < 8; ++i) {
            other.Step();
            xs.push_back(g.GetTransform().Position().x);
        }
        return xs;
    };
    EXPECT_EQ(record(3), record(3));
    // Also guards the line above, which would pass if the shake never moved the object.
    EXPECT_NE(record(3), record(4));
}
