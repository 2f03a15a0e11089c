/*
 * Checks which enter, stay and exit messages the physics step delivers when colliders overlap a
 * trigger volume. The tests build a zone and a walker through the shared fixture, step the runtime
 * and read the delivered lines with Take(), which empties the log so the next read shows new lines
 * alone. Several tests run their cases in one runtime, so an iteration ends by destroying its
 * objects, stepping once so the removal takes effect and discarding the lines that causes. Lines
 * are sorted where their order within a frame is not part of the check.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsTestSupport.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {
class TriggerTest : public PhysicsFixture {};
}  // namespace

TEST_F(TriggerTest, WalkingThroughAVolumeEntersStaysAndExits) {
    for (bool body : {true, false}) {
        SCOPED_TRACE(body ? "kinematic body" : "no body");
        GameObject& zone = Zone("zone", {0, 0, 0}, {2, 2, 2});
        GameObject& walker = Walker("walker", {-3, 0, 0}, body);
        rt.Step();
        std::vector<Lines> frames;  // what each frame delivered, runs of equal frames read as one
        int enterFrame = -1, exitFrame = -1;
        for (int frame = 0; frame < 24; ++frame) {
            // The sphere centre moves 0.25 a frame. Frame 6 puts it at -3 + 7 * 0.25 = -1.25, the
            // first touch; frame 16 puts it at 1.25, still touching, so the exit comes in frame 17
            // at 1.5.
            walker.GetTransform().SetPosition({-3 + 0.25f * float(frame + 1), 0, 0});
            rt.Step();
            Lines now = Take();
            for (const std::string& l : now) {
                if (l == "walker enter zone") enterFrame = frame;
                if (l == "walker exit zone") exitFrame = frame;
            }
            // Both objects report in the same frame, so sorting lets two stay frames compare
            // equal. Empty frames are skipped, which keeps the approach and the departure out of
            // the list.
            std::sort(now.begin(), now.end());
            if (!now.empty() && (frames.empty() || frames.back() != now)) frames.push_back(now);
        }
        // The sphere (radius 0.25) touches the box from x = -1.25 to x = 1.25; touching counts.
        EXPECT_EQ(enterFrame, 6);
        EXPECT_EQ(exitFrame, 17);
        EXPECT_EQ(frames, (std::vector<Lines>{{"walker enter zone", "zone enter walker"},
                                              {"walker stay zone", "zone stay walker"},
                                              {"walker exit zone", "zone exit walker"}}));
        rt.Destroy(zone);
        rt.Destroy(walker);
        rt.Step();
        Take();
    }
}

TEST_F(TriggerTest, WhichPairsReport) {
    physics.IgnoreLayerCollision(8, 9);
    struct Case {
        int zoneLayer, walkerLayer;
        bool zoneIsTrigger, walkerIsTrigger, walkerMoves;
        bool reports;
    };
    // One trigger in the pair is enough and two also report, but two solid colliders do not.
    // Ignoring 8/9 holds in either order and leaves 8/8 and 9/10 alone. The ninth row overlaps but
    // never moves, and a pair without a body then stays silent.
    const Case cases[] = {
        {0, 0, true, false, true, true},     {8, 9, true, false, true, false},  {9, 8, true, false, true, false},
        {8, 8, true, false, true, true},     {9, 10, true, false, true, true},  {0, 0, true, true, true, true},
        {0, 0, false, true, true, true},     {0, 0, false, false, true, false}, {0, 0, true, false, false, false},
        {31, 31, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layers " << c.zoneLayer << "/" << c.walkerLayer << " triggers "
                                        << c.zoneIsTrigger << c.walkerIsTrigger << " moves " << c.walkerMoves);
        GameObject& zone = Zone("zone", {0, 0, 0}, {2, 2, 2}, c.zoneLayer);
        zone.GetComponent<BoxCollider>()->SetTrigger(c.zoneIsTrigger);
        GameObject& walker = Walker("walker", {0.5f, 0, 0}, false, c.walkerLayer);
        walker.GetComponent<SphereCollider>()->SetTrigger(c.walkerIsTrigger);
        rt.Step();
        if (c.walkerMoves) walker.GetTransform().SetPosition({0.6f, 0, 0});
        rt.Step();
        rt.Step();
        EXPECT_EQ(!Take().empty(), c.reports);
        rt.Destroy(zone);
        rt.Destroy(walker);
        rt.Step();
        Take();
    }
}

TEST_F(TriggerTest, LeavingTheWorldInsideAVolumeSendsExit) {
    enum class How { Destroy, Deactivate, DisableCollider, ChangeLayer };
    physics.IgnoreLayerCollision(0, 5);
    struct Case {
        How how;
        Lines expected;
    };
    // A destroyed walker gets no exit of its own; a walker that was only switched off or moved to
    // an ignored layer does. The order is checked as written except for ChangeLayer.
    const Case cases[] = {
        {How::Destroy, {"zone exit walker"}},
        {How::Deactivate, {"zone exit walker", "walker exit zone"}},
        {How::DisableCollider, {"zone exit walker", "walker exit zone"}},
        {How::ChangeLayer, {"walker exit zone", "zone exit walker"}},  // sorted: the next step sends both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.how));
        GameObject& zone = Zone("zone", {0, 0, 0}, {2, 2, 2});
        GameObject& walker = Walker("walker", {0, 0, 0}, true);
        // Lets the cleanup ask whether the walker still exists, since after the Destroy case the
        // plain reference must not be used.
        Ref<GameObject> walkerRef(walker);
        rt.Step();
        Lines entered = Take();
        std::sort(entered.begin(), entered.end());
        ASSERT_EQ(entered, (Lines{"walker enter zone", "zone enter walker"}));
        switch (c.how) {
            case How::Destroy: rt.Destroy(walker); break;
            case How::Deactivate: walker.SetActive(false); break;
            case How::DisableCollider: walker.GetComponent<SphereCollider>()->SetEnabled(false); break;
            case How::ChangeLayer: walker.SetLayer(5); break;
        }
        Lines now = Take();  // disabling answers at once; the rest by the end of the next frame
        rt.Step();
        for (const std::string& l : Take()) now.push_back(l);
        // The pair may still report a stay in the frame that ends it, and only the exits matter
        // here.
        std::erase_if(now, [](const std::string& l) { return l.find(" stay ") != std::string::npos; });
        if (c.how == How::ChangeLayer) std::sort(now.begin(), now.end());
        EXPECT_EQ(now, c.expected);
        rt.Step();
        EXPECT_TRUE(Take().empty());
        // A layer change keeps the walker's collider in the world beside the zone's, giving 2; the
        // other three ways take it out and leave 1.
        EXPECT_EQ(physics.World().Count(), c.how == How::ChangeLayer ? 2u : 1u);
        rt.Destroy(zone);
        if (walkerRef) rt.Destroy(*walkerRef);
        rt.Step();
        Take();
    }
}

TEST_F(TriggerTest, HandlersMayDestroyAndCreateDuringDelivery) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        GameObject& zone = Zone("zone", {0, 0, 0}, {2, 2, 2});
        bool spawned = false;
        // The name test keeps the handler from destroying the replacement it spawns, which enters
        // the same zone. The flag allows one spawn although two coins enter. Both are captured by
        // reference, so the zone has to be gone before the iteration ends.
        zone.GetComponent<TriggerLog>()->onEnter = [&](Collider& other) {
            GameObject& victim = other.GetGameObject();
            if (victim.Name() != "coin") return;
            if (immediate) rt.DestroyImmediate(victim);
            else rt.Destroy(victim);
            if (!spawned) {  // a replacement lands in the same zone
                spawned = true;
                Walker("second", {0.2f, 0, 0}, true);
            }
        };
        Walker("coin", {0, 0, 0}, true);
        Walker("coin", {0.1f, 0, 0}, true);
        rt.Step();
        rt.Step();
        Lines seen = Take();
        auto count = [&](const std::string& l) { return std::count(seen.begin(), seen.end(), l); };
        // Each coin must produce one enter and one exit even though it is destroyed inside its own
        // enter message. The world then holds the zone and the replacement.
        EXPECT_EQ(count("zone enter coin"), 2);
        EXPECT_EQ(count("zone exit coin"), 2);
        EXPECT_EQ(count("zone enter second"), 1);
        EXPECT_EQ(physics.World().Count(), 2u);
        rt.Destroy(zone);
        rt.Destroy(*rt.Find("second"));
        rt.Step();
        Take();
    }
}

TEST_F(TriggerTest, TouchingCollidersOfOneObjectIgnoreEachOther) {
    GameObject& player = Walker("player", {0, 0, 0}, true);
    player.AddComponent<BoxCollider>().SetTrigger(true);
    // The child gets no body of its own, so its trigger, the player's box trigger and the player's
    // sphere all overlap as parts of one object and must stay silent.
    GameObject& hand = rt.CreateGameObject("hand", &player);
    hand.AddComponent<SphereCollider>().SetTrigger(true);
    rt.Step();
    EXPECT_TRUE(Take().empty());
}
