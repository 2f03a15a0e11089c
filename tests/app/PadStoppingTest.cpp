#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/desktop/DesktopInput.h"
#include "app/desktop/Session.h"
#include "engine/base/Quaternion.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "idle_arcade/MapTileUnlockTrigger.h"
#include "app/PrivacyPopupDialog.h"
#include "salon/PlayerController.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;

constexpr int kW = 1280, kH = 720;

std::string Binary() { return std::string(SALON_TEST_BINARY_DIR) + "/app/salon"; }

SDL_Event MouseEvent(Uint32 type, Vector2 windowPixel) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<int>(std::lround(windowPixel.x));
        e.motion.y = static_cast<int>(std::lround(windowPixel.y));
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(std::lround(windowPixel.x));
        e.button.y = static_cast<int>(std::lround(windowPixel.y));
    }
    return e;
}

float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A person steering onto a pad with the mouse (a drag from a press off the controls) or a
// gamepad's stick: at every look (a reaction time apart) push toward the pad, less as the player
// nears it, and let go once the player is seen on the pad's centre, or pressing on the floor's
// edge next to a centre that lies just off it (a pad on a tile not yet bought).
enum class Hand { Mouse, Gamepad };

struct DragToPad {
    float reactionSeconds = 0.15f;
    float slowFrom = 3.f;       // metres from the centre where the push starts to ease off
    float minMousePush = 0.15f; // the gentlest drag a person makes, of the stick's range
    float minPadPush = 0.3f;    // and of the gamepad stick's travel, which rests at up to a fifth
    float letGoWithin = 0.3f; // metres from the centre
    float edgeWithin = 1.f;   // metres from the centre where a stall counts as the floor's edge
    float giveUpSeconds = 10.f;
};

struct DragEnd {
    bool released = false;
    float seconds = 0;
    Vector3 restedAt;
};

Vector3 PlayerPosition() { return Tarvo::Tech::PlayerController::Instance()->GetTransform().Position(); }

// The salon in a window-sized session, a fresh game with the consent accepted and play started.
class PadStopping : public ::testing::Test {
protected:
    void SetUp() override {
        options.quiet = true;
        options.dataDirectory = std::filesystem::temp_directory_path() / ("salon-pads-" + std::to_string(getpid()));
        std::filesystem::remove_all(options.dataDirectory);
        std::string error;
        rt = Salon::Desktop::StartSession(Binary().c_str(), options, {kW, kH}, error);
        ASSERT_TRUE(rt) << error;
        input.NoteScreen(*rt, {kW, kH});
        Run(60);
        if (Engine::GameObject* accept = rt->Find(Salon::PrivacyPopupDialog::ACKNOWLEDGE_BUTTON)) {
            const Vector2 p = accept->GetComponent<Engine::RectTransform>()->GetWorldRect().Center();
            Click({p.x, kH - p.y});
        }
        Click({kW / 2.f, kH * 0.75f});  // the play control, a quarter up from the bottom
        Run(30);
    }
    void TearDown() override {
        if (rt) rt->Quit();
        rt.reset();
        std::filesystem::remove_all(options.dataDirectory);
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            input.BeforeStep(*rt);
            rt->Step();
        }
    }
    void Feed(Uint32 type, Vector2 windowPixel) { input.Handle(MouseEvent(type, windowPixel), *rt, {kW, kH}); }
    void Click(Vector2 windowPixel) {
        Feed(SDL_MOUSEBUTTONDOWN, windowPixel);
        Run(2);
        Feed(SDL_MOUSEBUTTONUP, windowPixel);
        Run(10);
    }

    // Puts the player at `start` facing `headingDegrees` (0 = up the screen, 90 = right).
    bool PlaceAt(Vector3 start, float headingDegrees) {
        auto* player = Tarvo::Tech::PlayerController::Instance();
        auto* agent = player ? player->GetGameObject().GetComponent<Engine::NavMeshAgent>() : nullptr;
        if (!agent || !agent->Warp(start)) return false;
        player->GetTransform().SetRotation(Engine::Quaternion::Euler(0, headingDegrees, 0));
        Run(2);
        return FlatDistance(PlayerPosition(), start) < 0.05f;
    }

    // Pushes the mouse's drag or the gamepad's stick toward world (x, z), `amount` of the way.
    void Push(Hand hand, Vector2 toward, float amount) {
        if (hand == Hand::Gamepad) {
            // The stick's y axis grows downward, as the screen's does.
            Pad(SDL_CONTROLLER_AXIS_LEFTX, toward.x * amount);
            Pad(SDL_CONTROLLER_AXIS_LEFTY, -toward.y * amount);
            return;
        }
        const auto* stick = rt->FindObjectOfType<Engine::Joystick>();
        const float pixels = (stick ? stick->RangePixels() : 100.f) * amount;
        Feed(SDL_MOUSEMOTION, {kPress.x + toward.x * pixels, kPress.y - toward.y * pixels});
    }
    void Pad(int axis, float deflection) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(axis);
        e.caxis.value = static_cast<Sint16>(std::lround(std::clamp(deflection, -1.f, 1.f) * 32767));
        input.Handle(e, *rt, {kW, kH});
    }

    DragEnd Drag(Hand hand, Vector3 pad, const DragToPad& how = {}) {
        const int lookEvery = std::max(1, static_cast<int>(std::lround(how.reactionSeconds * 60)));
        const int giveUp = static_cast<int>(how.giveUpSeconds * 60);
        const float minPush = hand == Hand::Mouse ? how.minMousePush : how.minPadPush;
        DragEnd end;
        if (hand == Hand::Mouse) Feed(SDL_MOUSEBUTTONDOWN, kPress);
        int frame = 0;
        float lastSeen = -1;
        for (; frame < giveUp; frame += lookEvery) {
            const Vector3 at = PlayerPosition();
            const Vector2 to{pad.x - at.x, pad.z - at.z};
            const float d = to.Magnitude();
            const bool stalled = lastSeen >= 0 && d < how.edgeWithin && lastSeen - d < 0.02f;
            lastSeen = d;
            if (d <= how.letGoWithin || stalled) {
                end.released = true;
                break;
            }
            Push(hand, to / d, std::clamp(d / how.slowFrom, minPush, 1.f));
            Run(lookEvery);
        }
        if (hand == Hand::Mouse) Feed(SDL_MOUSEBUTTONUP, kPress);
        else Push(hand, {}, 0);
        end.seconds = static_cast<float>(frame) / 60.f;
        Run(30);  // where it comes to rest
        end.restedAt = PlayerPosition();
        return end;
    }

    static constexpr Vector2 kPress{kW / 2.f, kH * 0.6f};  // where the drag starts: the floor, off the controls
    Salon::Options options;
    std::unique_ptr<Engine::Runtime> rt;
    Salon::Desktop::DesktopInput input;
};

struct PadCase {
    const char* name;
    Vector3 pad;  // the unlock trigger's centre on the shipped map
    Vector3 start;
    float headingDegrees;
    Hand hand = Hand::Mouse;
};

class Pads : public PadStopping, public ::testing::WithParamInterface<PadCase> {};

// Each start puts the pad somewhere a full-speed walker with a slow turn cannot stop on: far off,
// beside it (inside the old turning circle), or behind the player's back.
TEST_P(Pads, ADragFromTheStartStopsOnThePadsCentre) {
    const PadCase& c = GetParam();
    const Tarvo::Tech::IdleArcade::MapTileUnlockTrigger* trigger = nullptr;
    for (auto* t : rt->FindObjectsOfType<Tarvo::Tech::IdleArcade::MapTileUnlockTrigger>())
        if (const auto* box = t->GetGameObject().GetComponent<Engine::Collider>(); box && FlatDistance(box->WorldBounds().Center(), c.pad) < 0.01f)
            trigger = t;
    ASSERT_TRUE(trigger) << "no pad offered at the case's place on the shipped map";
    ASSERT_TRUE(PlaceAt(c.start, c.headingDegrees)) << "the start is off the floor";
    const DragEnd end = Drag(c.hand, c.pad);
    EXPECT_TRUE(end.released) << "the drag never brought the player onto the centre";
    const float error = FlatDistance(end.restedAt, c.pad);
    EXPECT_LT(error, 0.5f) << "came to rest " << error << " m from the centre";
}

INSTANTIATE_TEST_SUITE_P(
    SalonMap, Pads,
    ::testing::Values(PadCase{"FreeChairFromTheDoor", {-14, 0, -4}, {-4, 0, -9}, 0},
                      PadCase{"FreeChairBesideFacingAway", {-14, 0, -4}, {-12, 0, -5.5f}, 90},
                      PadCase{"PaidChairBesideFacingOnward", {-10, 0, -4}, {-10, 0, -6.5f}, 90},
                      PadCase{"CounterFromTheDoor", {-12, 0, -12}, {-4, 0, -9}, 0},
                      PadCase{"ScissorsBehindTheBack", {-4, 0, -12}, {-4, 0, -9}, 0},
                      PadCase{"DyeAcrossTheFloor", {4, 0, -12}, {-2, 0, -6}, 270},
                      PadCase{"DustbinBehindTheBack", {4, 0, -4}, {4, 0, -7}, 180},
                      PadCase{"TileBesideFacingAway", {-12, 0, 0}, {-10, 0, -2}, 90},
                      PadCase{"TileAfterAShortHop", {8, 0, -12}, {6, 0, -10}, 0},
                      PadCase{"GamepadFreeChairFromTheDoor", {-14, 0, -4}, {-4, 0, -9}, 0, Hand::Gamepad},
                      PadCase{"GamepadPaidChairBesideFacingOnward", {-10, 0, -4}, {-10, 0, -6.5f}, 90, Hand::Gamepad},
                      PadCase{"GamepadScissorsBehindTheBack", {-4, 0, -12}, {-4, 0, -9}, 0, Hand::Gamepad}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
