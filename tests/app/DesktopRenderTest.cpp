/*
 * Checks what the window draws and how it takes input, first on small hand-built scenes and then
 * on the whole salon game. The drawing tests share one path: build objects in a runtime, run
 * frames, paint into a Canvas2D, then compare pixels found by projecting world points or reading
 * UI rects. Painting does not step the game, so a test has to paint again after a change before it
 * reads pixels. UI rects count y upwards and window pixels count it downwards, which is why kH
 * minus y appears throughout. The input tests feed SDL events or a recording to DesktopInput
 * before a step and read the outcome after it.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <stb/stb_image_write.h>

#include "app/Autopilot.h"
#include "app/desktop/DesktopInput.h"
#include "app/desktop/FramePainter.h"
#include "app/desktop/FrameSnapshot.h"
#include "app/desktop/Session.h"
#include "app/desktop/SessionReplay.h"
#include "app/desktop/WorldRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/media/RenderTexture.h"
#include "engine/services/Camera.h"
#include "engine/services/CameraService.h"
#include "engine/services/MeshLibrary.h"
#include "engine/services/Resources.h"
#include "engine/services/Visual.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "fixtures/TempDir.h"
#include "foundation/TarvoSDK.h"
#include "idle_arcade/CurrencyManager.h"
#include "idle_arcade/TabPanelItemUI.h"
#include "idle_arcade/UpgradeManager.h"
#include "app/PrivacyPopupDialog.h"
#include "salon/CurrencyMover.h"
#include "salon/PlayerController.h"
#include "tests/app/OffscreenCanvas.h"

namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

// The window size that the tests pass to the UI, the view and the input alike, so a projected
// point or a flipped UI point is directly a pixel of the painted canvas.
constexpr int kW = SalonTest::kCanvasWidth, kH = SalonTest::kCanvasHeight;

using SalonTest::Canvas2D;
using SalonTest::IsShadeOf;

// Compares each channel on its own and leaves alpha out. The margin of 0.08 is about 20 steps of
// 255, so 128 against 127 passes while red against blue fails. It suits flat UI colours; lit
// surfaces go through IsShadeOf instead.
bool IsNear(Color a, Color b) { return std::abs(a.r - b.r) < 0.08f && std::abs(a.g - b.g) < 0.08f && std::abs(a.b - b.b) < 0.08f; }

// The position places the object and the centre shifts the shape from it. A box 0.1 high centred
// at -0.05 has its top at exactly y = 0, which is how the floors here are laid.
Engine::GameObject& AddVisual(Engine::Runtime& rt, const char* name, Vector3 position, Engine::Visual::Shape shape, Vector3 size,
                              Vector3 centre, Color color, const char* role) {
    auto& g = rt.CreateGameObject(name);
    g.GetTransform().SetPosition(position);
    auto& v = g.AddComponent<Engine::Visual>();
    v.m_Shape = shape;
    v.m_Size = size;
    v.m_Center = centre;
    v.m_Color = color;
    v.m_Role = role;
    return g;
}

// Both anchors and the pivot take the same point, so the position is the offset between matching
// points of child and parent. With anchor {1, 1}, position {-30, -30} puts the child's top right
// corner 30 units in from the parent's top right corner. The size is then absolute, as the anchors
// span nothing.
Engine::GameObject& AddUI(Engine::Runtime& rt, const char* name, Engine::GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    auto& g = rt.CreateGameObject(name, parent);
    auto& r = Engine::RectTransform::Require(g);
    r.SetAnchors(anchor, anchor);
    r.m_Pivot = anchor;
    r.m_AnchoredPosition = position;
    r.m_SizeDelta = size;
    return g;
}

class DesktopRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt.AddSystem<Engine::UISystem>(rt, Vector2{kW, kH});
        rt.AddSystem<Engine::InputSystem>();
        rt.AddSystem<Engine::CameraService>(rt);
        auto& cam = rt.CreateGameObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 12, -9});
        cam.GetTransform().SetEulerAngles({52, 0, 0});
        cam.AddComponent<Engine::Camera>();
    }
    Engine::Runtime rt;
};

// One scene covers solids, shadow, UI layout and a click. The steps build on each other: the
// pixels of the label are kept before the click, and the canvas is painted again after it.
TEST_F(DesktopRenderTest, FloorSolidsAndCanvasLandWhereTheSceneAndUIModelPutThem) {
    const Color floorColor = Color::FromBytes(232, 196, 206), bodyColor = Color::FromBytes(63, 127, 191);
    const Color panelColor = Color::FromBytes(255, 208, 64);
    AddVisual(rt, "Floor", {0, 0, 0}, Engine::Visual::Shape::Box, {14, 0.1f, 14}, {0, -0.05f, 0}, floorColor, "floor");
    auto& player = AddVisual(rt, "Player", {2, 0, 1}, Engine::Visual::Shape::Capsule, {0.7f, 1.6f, 0.7f}, {0, 0.8f, 0}, bodyColor, "player");
    auto& canvas = rt.CreateGameObject("Canvas");
    canvas.AddComponent<Engine::Canvas>().m_ReferenceResolution = {1280, 720};
    auto& panel = AddUI(rt, "Coin Panel", &canvas, {1, 1}, {-30, -30}, {240, 80});
    panel.AddComponent<Engine::Image>().m_Color = panelColor;
    auto& label = AddUI(rt, "Coins", &panel, {0.5f, 0.5f}, {0, 0}, {200, 60});
    auto& text = label.AddComponent<Engine::Text>();
    text.m_Text = "1.2K";
    text.m_FontSize = 36;
    text.m_Alignment = Engine::TextAlignment::MiddleCenter;
    auto& buy = AddUI(rt, "Buy Button", &canvas, {0.5f, 0}, {0, 40}, {260, 90});
    buy.AddComponent<Engine::Image>().m_Color = Color::FromBytes(76, 175, 122);
    auto& button = buy.AddComponent<Engine::Button>();
    int balance = 1200;
    // The handler captures the text and the balance by reference, so both must outlive the clicks.
    // The first click turns 1200 into 900 and writes that over the "1.2K" set by hand.
    auto sub = button.OnClick.Subscribe([&] { text.m_Text = std::to_string(balance -= 300); });
    rt.RunFrames(2);

    Canvas2D screen;
    screen.Paint(rt);
    const auto snapshot = Salon::Desktop::FrameSnapshot::Capture(rt);
    const auto view = Salon::Desktop::ViewOf(snapshot, {kW, kH});
    ASSERT_EQ(snapshot.visuals.size(), 2u);

    // The capsule is 1.6 high and centred at 0.8, so this is the middle of the body, well away
    // from its outline.
    auto bodyPixel = view.ToScreen(player.GetTransform().Position() + Vector3{0, 0.8f, 0});
    ASSERT_TRUE(bodyPixel);
    EXPECT_TRUE(IsShadeOf(screen.At(*bodyPixel), bodyColor));
    // The points lie on the floor's top at y = 0, inside its reach of 7 units each way, and away
    // from the player at {2, 0, 1}.
    for (Vector3 floorPoint : {Vector3{-3, 0, -2}, Vector3{-4, 0, 4}, Vector3{4, 0, 5}}) {
        auto p = view.ToScreen(floorPoint);
        ASSERT_TRUE(p);
        EXPECT_TRUE(IsShadeOf(screen.At(*p), floorColor)) << floorPoint.x << "," << floorPoint.z;
    }
    // Under the player's feet lies its shadow, darker than the open floor.
    auto feet = view.ToScreen(player.GetTransform().Position() + Vector3{0.45f, 0, 0});
    auto open = view.ToScreen({-3, 0, -2});
    // The probe beside the feet is 0.45 from the player's axis, past the capsule's half width of
    // 0.35, so it reads the ground and not the body. Both points lie on the same floor colour,
    // which makes one channel enough to compare.
    EXPECT_LT(screen.At(*feet).g, screen.At(*open).g);

    const Engine::UIRect panelRect = panel.GetComponent<Engine::RectTransform>()->GetWorldRect();
    EXPECT_NEAR(panelRect.x + panelRect.width, kW - 30, 1);
    // Twelve pixels in from the left edge is panel without text: the label is 200 wide, centred in
    // 240, and so starts 20 in. Twelve pixels out must already be something else, which pins the
    // edge from both sides.
    EXPECT_TRUE(IsNear(screen.At({panelRect.x + 12, kH - panelRect.Center().y}), panelColor));
    EXPECT_FALSE(IsNear(screen.At({panelRect.x - 12, kH - panelRect.Center().y}), panelColor));

    // A click is a finger that goes down and up on the button, both on window pixels.
    const Engine::UIRect buyRect = buy.GetComponent<Engine::RectTransform>()->GetWorldRect();
    // A copy taken before the click; the canvas is painted over later, so this is the last chance
    // to keep the old digits.
    const std::vector<uint8_t> before = screen.Pixels(label.GetComponent<Engine::RectTransform>()->GetWorldRect());
    Salon::Desktop::DesktopInput input;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(buyRect.Center().x);
    e.button.y = static_cast<int>(kH - buyRect.Center().y);
    ASSERT_TRUE(input.Handle(e, rt, {kW, kH}));
    // The press gets a step of its own before the release. The same event is then sent again with
    // only its type changed, so the release has the button and position of the press.
    rt.Step();
    e.type = SDL_MOUSEBUTTONUP;
    ASSERT_TRUE(input.Handle(e, rt, {kW, kH}));
    rt.Step();
    EXPECT_EQ(text.m_Text, "900");
    screen.Paint(rt);
    EXPECT_NE(screen.Pixels(label.GetComponent<Engine::RectTransform>()->GetWorldRect()), before);
    // One entry for the press and one for the release: handling an event also records it, which
    // the replay tests further down depend on.
    ASSERT_EQ(input.Recorded().size(), 2u);
    EXPECT_EQ(input.Recorded()[0].kind, Salon::Desktop::RecordedInput::Kind::Down);
}

// An image that names a picture shows it, fitted to its rect and tinted by its colour; one whose
// picture is missing keeps its plain colour.
TEST(DesktopSpriteTest, ImagesShowTheirPictureTintedAndFallBackToTheirColour) {
    // The process id keeps runs that go on side by side out of each other's folder.
    const std::filesystem::path content = std::filesystem::path(::testing::TempDir()) / ("sprites-" + std::to_string(getpid()));
    std::filesystem::create_directories(content / "resources" / "UI");
    // 8x4: the left half opaque red, the right half clear.
    std::vector<uint8_t> rgba(8 * 4 * 4, 0);
    // Only the four left columns are written, with red and alpha at 255. The rest of the
    // zero-filled buffer stays black with alpha 0, so a painter that ignored alpha would show
    // black there rather than the backdrop.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            rgba[(y * 8 + x) * 4] = 255;
            rgba[(y * 8 + x) * 4 + 3] = 255;
        }
    ASSERT_TRUE(stbi_write_png((content / "resources" / "UI" / "Half.png").c_str(), 8, 4, 4, rgba.data(), 8 * 4));

    Engine::RuntimeConfig config;
    // The folder goes into the config before the runtime is built from it. Sprites are then named
    // relative to its resources folder and without the extension: "UI/Half" stands for
    // resources/UI/Half.png.
    config.contentDirectory = content;
    Engine::Runtime rt(config);
    rt.AddSystem<Engine::UISystem>(rt, Vector2{kW, kH});
    auto& canvas = rt.CreateGameObject("Canvas");
    // A reference resolution equal to the window makes one UI unit one pixel, so the rects below
    // can be probed without scaling.
    canvas.AddComponent<Engine::Canvas>().m_ReferenceResolution = {kW, kH};
    const Color blue = Color::FromBytes(0, 0, 255), green = Color::FromBytes(0, 200, 0);
    // Made before the pictures so that it lies under them. It reaches 500 to each side and 300 up
    // and down from the middle, which covers all four.
    AddUI(rt, "Backdrop", &canvas, {0.5f, 0.5f}, {0, 0}, {1000, 600}).AddComponent<Engine::Image>().m_Color = blue;
    auto picture = [&](const char* name, Vector2 at, Vector2 size, const char* sprite, Color tint, bool keepAspect) -> Engine::UIRect {
        auto& g = AddUI(rt, name, &canvas, {0.5f, 0.5f}, at, size);
        auto& image = g.AddComponent<Engine::Image>();
        image.m_Sprite = sprite;
        image.m_Color = tint;
        image.m_PreserveAspect = keepAspect;
        return g.GetComponent<Engine::RectTransform>()->GetWorldRect();
    };
    // The four rects are spread so that none overlaps another: two left and right of the middle,
    // one above it and one below. Each probe therefore sees one picture over the backdrop.
    const Engine::UIRect plain = picture("Plain", {-300, 0}, {200, 100}, "UI/Half", Color(1, 1, 1, 1), false);
    const Engine::UIRect faded = picture("Faded", {0, 150}, {200, 100}, "UI/Half", Color(1, 1, 1, 0.5f), false);
    const Engine::UIRect fitted = picture("Fitted", {0, -120}, {200, 200}, "UI/Half", Color(1, 1, 1, 1), true);
    const Engine::UIRect missing = picture("Missing", {300, 0}, {200, 100}, "UI/Nothing", green, false);
    rt.RunFrames(2);
    Canvas2D screen;
    screen.Paint(rt);
    // Window pixel at a fraction of a UI rect (fractions from its top-left).
    auto at = [&](const Engine::UIRect& r, float fx, float fy) {
        // r.y + r.height is the rect's top edge with y upwards; taking it from kH gives the top in
        // window pixels, and fy then runs downwards from there.
        return screen.At({r.x + r.width * fx, kH - (r.y + r.height) + r.height * fy});
    };
    EXPECT_TRUE(IsNear(at(plain, 0.25f, 0.5f), Color::FromBytes(255, 0, 0)));
    EXPECT_TRUE(IsNear(at(plain, 0.75f, 0.5f), blue)) << "the clear half shows what lies under it";
    // Half of the red over half of the blue: 255 * 0.5 gives about 128 red and 127 blue. The
    // tint's alpha has to blend the picture, not merely darken it.
    EXPECT_TRUE(IsNear(at(faded, 0.25f, 0.5f), Color::FromBytes(128, 0, 127)));
    // The 8x4 picture keeps its 2:1 shape, so in a 200x200 rect it fills 200x100 and leaves 50
    // pixels free above and below. A tenth of the way down is 20 pixels, inside the upper band;
    // the middle lies in the picture.
    EXPECT_TRUE(IsNear(at(fitted, 0.25f, 0.1f), blue)) << "a kept aspect leaves bands above and below";
    EXPECT_TRUE(IsNear(at(fitted, 0.25f, 0.5f), Color::FromBytes(255, 0, 0)));
    EXPECT_TRUE(IsNear(at(missing, 0.5f, 0.5f), green));
    std::filesystem::remove_all(content);
}

// Follows one texture through its states: written and marked, written but not marked, marked
// again, and empty. No frame runs between the later paints, so each change seen comes from the
// texture or the image itself.
TEST(DesktopSpriteTest, ATextureIsDrawnScaledIntoItsImageAndAgainOnlyOnceWritten) {
    Engine::Runtime rt;
    rt.AddSystem<Engine::UISystem>(rt, Vector2{kW, kH});
    auto& canvas = rt.CreateGameObject("Canvas");
    canvas.AddComponent<Engine::Canvas>().m_ReferenceResolution = {kW, kH};
    const Color blue = Color::FromBytes(0, 0, 255);
    AddUI(rt, "Backdrop", &canvas, {0.5f, 0.5f}, {0, 0}, {1000, 600}).AddComponent<Engine::Image>().m_Color = blue;
    // 2x1: red on the left, clear on the right; drawn into a 300x100 rect over a named picture.
    auto target = std::make_shared<Engine::RenderTexture>(2, 1);
    // Pixels are packed with alpha in the top byte, then red, green and blue: 0xFFFF0000 is opaque
    // red and 0xFF00FF00 opaque green.
    target->WritablePixels()[0] = 0xFFFF0000u;
    target->WritablePixels()[1] = 0x00000000u;
    target->MarkWritten();
    auto& g = AddUI(rt, "Video", &canvas, {0.5f, 0.5f}, {0, 0}, {300, 100});
    auto& image = g.AddComponent<Engine::Image>();
    // The sprite names a picture that does not exist, so what shows can only come from the
    // texture, and once the texture is empty only the plain colour is left.
    image.m_Sprite = "UI/Nothing";
    image.m_Texture = target;
    const Engine::UIRect r = g.GetComponent<Engine::RectTransform>()->GetWorldRect();
    rt.RunFrames(2);
    Canvas2D screen;
    auto at = [&](float fx) { return screen.At({r.x + r.width * fx, kH - (r.y + r.height) + r.height * 0.5f}); };
    screen.Paint(rt);
    EXPECT_TRUE(IsNear(at(0.25f), Color::FromBytes(255, 0, 0)));
    EXPECT_TRUE(IsNear(at(0.75f), blue)) << "the clear half shows what lies under it";

    target->WritablePixels()[0] = 0xFF00FF00u;
    // The new pixel is already in the texture here, yet the paint has to show the old one until
    // MarkWritten. Whoever writes a frame in pieces relies on this to keep half-written frames off
    // the screen.
    screen.Paint(rt);
    EXPECT_TRUE(IsNear(at(0.25f), Color::FromBytes(255, 0, 0))) << "a write not yet finished is not drawn";
    target->MarkWritten();
    screen.Paint(rt);
    EXPECT_TRUE(IsNear(at(0.25f), Color::FromBytes(0, 255, 0)));

    // The image shares the texture through its pointer, so resizing it here reaches the image
    // without assigning it again.
    target->Resize(0, 0);  // an empty texture leaves the image its plain colour
    image.m_Color = Color::FromBytes(200, 200, 0);
    screen.Paint(rt);
    EXPECT_TRUE(IsNear(at(0.25f), Color::FromBytes(200, 200, 0)));
}

// A screen with fingers and one on-screen stick, for what the window's input makes of events.
struct StickRig {
    Engine::Runtime rt;
    // Initialised from rt, so it must stay declared after it: members are built in the order of
    // their declaration.
    Engine::Joystick& stick = MakeStick(rt);
    static Engine::Joystick& MakeStick(Engine::Runtime& rt) {
        // The systems are added before the stick is created, and nothing has to be called after
        // construction: the rig is ready to step.
        rt.AddSystem<Engine::UISystem>(rt, Vector2{kW, kH});
        rt.AddSystem<Engine::InputSystem>();
        return rt.CreateGameObject("Stick").AddComponent<Engine::Joystick>();
    }
};

TEST(DesktopInputTest, RecordedWindowInputReplaysTheSameStickStepForStep) {
    // Runs 40 frames either from made-up mouse events or from a recording, and returns the stick's
    // direction after each step. Each call builds its own rig and input, so the second run can
    // match the first only through the recording.
    auto play = [](const std::vector<Salon::Desktop::RecordedInput>* replay, std::vector<Salon::Desktop::RecordedInput>* record) {
        StickRig rig;
        Engine::Runtime& rt = rig.rt;
        Engine::Joystick& stick = rig.stick;
        Salon::Desktop::DesktopInput input;
        size_t cursor = 0;
        std::vector<Vector2> directions;
        for (int frame = 0; frame < 40; ++frame) {
            if (replay) {
                // The cursor lives outside the loop because Replay moves it past the inputs it has
                // fed; each frame goes on from there.
                Salon::Desktop::DesktopInput::Replay(rt, *replay, cursor);
            } else {
                SDL_Event e{};
                e.button.button = SDL_BUTTON_LEFT;
                // The press at frame 2 lands on (318, 392) and by frame 20 the pointer is at (480,
                // 320): 162 to the right and 72 up, as window y shrinks upwards. Hence the
                // positive x and y expected of live[20].
                const int x = 300 + frame * 9, y = 400 - frame * 4;
                e.type = frame == 2 ? SDL_MOUSEBUTTONDOWN : (frame == 30 ? SDL_MOUSEBUTTONUP : SDL_MOUSEMOTION);
                // SDL_Event is a union, so the position has to go into the member that belongs to
                // the event's type.
                if (e.type == SDL_MOUSEMOTION) e.motion.x = x, e.motion.y = y;
                else e.button.x = x, e.button.y = y;
                // Two frames pass without input first, so a replay that ignored frame numbers and
                // started at once would be out of step with the live run.
                if (frame >= 2) input.Handle(e, rt, {kW, kH});
            }
            rt.Step();
            directions.push_back(stick.Direction());
        }
        if (record) *record = input.Recorded();
        return directions;
    };
    std::vector<Salon::Desktop::RecordedInput> recorded;
    const auto live = play(nullptr, &recorded);
    ASSERT_FALSE(recorded.empty());
    EXPECT_GT(live[20].x, 0.5f);  // dragged right and up from where the press began
    EXPECT_GT(live[20].y, 0.1f);
    // The button went up at frame 30, while motion events go on to the end. A pointer that moves
    // without a press must leave the stick at rest.
    EXPECT_EQ(live[35].x, 0.f);
    const auto replayed = play(&recorded, nullptr);
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_FLOAT_EQ(replayed[i].x, live[i].x) << "frame " << i;
        EXPECT_FLOAT_EQ(replayed[i].y, live[i].y) << "frame " << i;
    }
}

// The stick's tilt from the keys and the gamepad, step by step: the keys start gently and reach
// full tilt after a moment (again after every release); the gamepad's deflection past its dead
// zone runs from the on-screen stick's slowest to full tilt.
TEST(DesktopInputTest, KeysRampUpAndTheGamepadsDeflectionSetsTheTilt) {
    // The expectations must be in rising order of step: the last one sets how long the case runs,
    // and the loop checks them off one after another, so one out of order would never be reached.
    // Events may share a step, as the two keys of the diagonal do.
    struct Case {
        const char* what;
        std::vector<std::pair<int, SDL_Event>> events;  // fed before the step of that index
        std::vector<std::pair<int, Vector2>> expect;    // the stick after the step of that index
    };
    auto key = [](Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        return e;
    };
    auto axis = [](int which, float deflection) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = static_cast<Uint8>(which);
        // Full deflection maps to 32767 and -1 to -32767, both within the signed 16 bits of the
        // event.
        e.caxis.value = static_cast<Sint16>(std::lround(deflection * 32767));
        return e;
    };
    const SDL_Event wDown = key(SDL_KEYDOWN, SDL_SCANCODE_W), wUp = key(SDL_KEYUP, SDL_SCANCODE_W);
    // Keys climb evenly from 0.3 to 1 over 18 steps, so step 9 expects 0.3 + 0.7 / 2 = 0.65. The
    // pad values fit a line from 0.1 at deflection 0.2 to 1 at the rim: 0.6 gives 0.1 + 0.9 * 0.4
    // / 0.8 = 0.55, and 0.25 gives 0.156. The pad's y axis points down, so -0.6 tilts the stick
    // up. The diagonal's parts of 0.7071 make a length of 1.
    const Case cases[] = {
        {"a held key", {{0, wDown}}, {{0, {0, 0.3f}}, {9, {0, 0.65f}}, {18, {0, 1}}, {40, {0, 1}}}},
        {"a key tapped again starts gently again", {{0, wDown}, {30, wUp}, {32, wDown}}, {{31, {}}, {32, {0, 0.3f}}}},
        {"a diagonal is no faster", {{0, key(SDL_KEYDOWN, SDL_SCANCODE_D)}, {0, key(SDL_KEYDOWN, SDL_SCANCODE_S)}},
         {{30, {0.7071f, -0.7071f}}}},
        {"a resting pad stick", {{0, axis(SDL_CONTROLLER_AXIS_LEFTX, 0.18f)}}, {{1, {}}}},
        {"a pad stick just past its rest", {{0, axis(SDL_CONTROLLER_AXIS_LEFTX, 0.25f)}}, {{1, {0.156f, 0}}}},
        {"a pad stick half way", {{0, axis(SDL_CONTROLLER_AXIS_LEFTY, -0.6f)}}, {{1, {0, 0.55f}}}},
        {"a pad stick at its rim", {{0, axis(SDL_CONTROLLER_AXIS_LEFTX, -1)}}, {{1, {-1, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StickRig rig;
        Engine::Runtime& rt = rig.rt;
        Engine::Joystick& stick = rig.stick;
        Salon::Desktop::DesktopInput input;
        size_t next = 0;
        for (int step = 0; step <= c.expect.back().first; ++step) {
            for (const auto& [at, e] : c.events)
                if (at == step) input.Handle(e, rt, {kW, kH});
            // Called on each step, with or without events: a held key sends a single event at step
            // 0, yet its tilt has to go on rising on later steps.
            input.BeforeStep(rt);
            rt.Step();
            if (next < c.expect.size() && c.expect[next].first == step) {
                // The ramp gains about 0.7 / 18 = 0.039 a step, so a margin of 0.02 still catches
                // a ramp that is one step early or late.
                EXPECT_NEAR(stick.Direction().x, c.expect[next].second.x, 0.02f) << "step " << step;
                EXPECT_NEAR(stick.Direction().y, c.expect[next].second.y, 0.02f) << "step " << step;
                ++next;
            }
        }
    }
}

TEST_F(DesktopRenderTest, BlendMovesObjectsBetweenStepsAndKeepsNewOnesInPlace) {
    auto& box = AddVisual(rt, "Box", {0, 0, 0}, Engine::Visual::Shape::Box, {1, 1, 1}, {}, Color::White(), "");
    rt.Step();
    // Captured before the box is moved and the second object made, so the two snapshots differ in
    // just those points.
    const auto a = Salon::Desktop::FrameSnapshot::Capture(rt);
    box.GetTransform().SetPosition({2, 0, 0});
    AddVisual(rt, "New", {5, 0, 0}, Engine::Visual::Shape::Sphere, {1, 1, 1}, {}, Color::White(), "");
    rt.Step();
    const auto b = Salon::Desktop::FrameSnapshot::Capture(rt);
    const auto mid = Salon::Desktop::FrameSnapshot::Blend(a, b, 0.25f);
    ASSERT_EQ(mid.visuals.size(), 2u);
    // A quarter of the way from 0 to 2 is 0.5. The second object exists only in the later
    // snapshot, so it has nothing to blend from and must stand at 5 at once, not slide in from
    // elsewhere.
    EXPECT_NEAR(mid.visuals[0].pose.position.x, 0.5f, 1e-4f);
    EXPECT_NEAR(mid.visuals[1].pose.position.x, 5.f, 1e-4f);
}

// A unit cube standing on y = 0 as OBJ text, one colour per face in the order +x, -x, +y, -y,
// +z, -z, each face wound counter-clockwise seen from outside.
std::string CubeObj(const std::array<Color, 6>& faces) {
    std::string out;
    for (int f = 0; f < 6; ++f) {
        // Faces come in pairs along an axis: f = 2 and 3 both give axis 1, with sign 1 for +y and
        // -1 for -y.
        const int axis = f / 2;
        const float sign = f % 2 == 0 ? 1.f : -1.f;
        // n points out of the face, and u and v span it. Giving v the sign of n keeps u x v equal
        // to n on both faces of a pair: for +y, z x x = y, and for -y, z x -x = -y. Without that,
        // the negative faces would be wound the other way.
        Vector3 n, u, v;
        (&n.x)[axis] = sign;
        (&u.x)[(axis + 1) % 3] = 1;
        (&v.x)[(axis + 2) % 3] = sign;  // u x v = n
        // Walks round the face from one corner to the next and raises it by 0.5 so the cube stands
        // on the ground. Each face writes its own four corners, as a corner shared between faces
        // could hold only one colour; the colour follows the position on the same line.
        for (Vector3 corner : {n * 0.5f - u * 0.5f - v * 0.5f, n * 0.5f + u * 0.5f - v * 0.5f, n * 0.5f + u * 0.5f + v * 0.5f,
                               n * 0.5f - u * 0.5f + v * 0.5f})
            out += fmt::format("v {} {} {} {} {} {}\n", corner.x, corner.y + 0.5f, corner.z, faces[f].r, faces[f].g, faces[f].b);
        out += fmt::format("vn {} {} {}\n", n.x, n.y, n.z);
        // OBJ counts from 1, so face f owns corners 4f + 1 to 4f + 4 and normal f + 1. Face 2 has
        // corners 9 to 12 and normal 3, split into the triangles 9, 10, 11 and 9, 11, 12.
        const int a = 4 * f + 1, normal = f + 1;
        out += fmt::format("f {0}//{3} {1}//{3} {2}//{3}\nf {0}//{3} {2}//{3} {4}//{3}\n", a, a + 1, a + 2, normal, a + 3);
    }
    return out;
}

// Models land where the camera puts them, showing the face turned to it in its vertex colour
// times the visual's colour; one that cannot be read stands as a box in its place.
TEST_F(DesktopRenderTest, MeshesAreDrawnWhereTheCameraPutsThemInTheirVertexColoursTimesTheTint) {
    Fixtures::TempDir content("meshes");
    const Color red = Color::FromBytes(220, 40, 40), green = Color::FromBytes(40, 200, 60), blue = Color::FromBytes(50, 70, 230);
    const Color yellow = Color::FromBytes(230, 210, 40), grey = Color::FromBytes(128, 128, 128), cyan = Color::FromBytes(40, 200, 210);
    // Green lands on +y and blue on -z, the two sides the camera sees. Six different colours mean
    // that a flipped or swapped axis shows up as the wrong colour.
    content.Write("resources/Models/Cube.obj", CubeObj({red, yellow, green, cyan, grey, blue}));
    content.Write("resources/Models/White.obj", CubeObj({Color::White(), Color::White(), Color::White(), Color::White(),
                                                          Color::White(), Color::White()}));
    content.Write("resources/Models/Broken.obj", "v 0 0 0\nf 1 1 1\n");
    // The library is added only in this test and before the visuals that name its models. They
    // leave out the resources folder and the extension, as sprites do.
    rt.AddSystem<Engine::MeshLibrary>(Engine::Resources(content.Path()));
    const Color floorColor = Color::FromBytes(232, 196, 206), dye = Color::FromBytes(150, 60, 200);
    AddVisual(rt, "Floor", {0, 0, 0}, Engine::Visual::Shape::Box, {20, 0.1f, 20}, {0, -0.05f, 0}, floorColor, "floor");
    // The scale is passed as the visual's size and the centre stays zero, because the cubes
    // already stand on y = 0 in their own coordinates.
    auto mesh = [&](const char* name, Vector3 at, const char* model, Vector3 scale, Color tint) {
        auto& g = AddVisual(rt, name, at, Engine::Visual::Shape::Mesh, scale, {}, tint, "");
        g.GetComponent<Engine::Visual>()->m_Mesh = model;
    };
    mesh("Cube", {0, 0, 0}, "Models/Cube", {2, 2, 2}, Color::White());
    mesh("Dyed", {4, 0, 2}, "Models/White", {1.5f, 1, 1.5f}, dye);
    mesh("Broken", {-4, 0, 2}, "Models/Broken", {1.5f, 2, 1.5f}, yellow);
    rt.RunFrames(2);
    Canvas2D screen;
    screen.Paint(rt);
    const auto view = Salon::Desktop::ViewOf(Salon::Desktop::FrameSnapshot::Capture(rt), {kW, kH});
    // The points follow from position and scale. The cube scaled by 2 has its top at y = 2 and its
    // near side at z = -1; the dyed one is 1 high; the fallback box is 1.5 deep around z = 2, so
    // its near side is at 2 - 0.75 = 1.25.
    const struct {
        const char* what;
        Vector3 point;
        Color expected;
    } probes[] = {
        {"the cube's top", {0, 2, 0}, green},
        {"the cube's side towards the camera", {0, 1, -1}, blue},
        {"the floor beside the cube", {2.5f, 0, -1}, floorColor},
        {"the dyed cube's top", {4, 1, 2}, dye},
        {"the box a broken model falls back to", {-4, 1, 1.25f}, yellow},
        {"the floor beside the fallback box", {-6, 0, 0}, floorColor},
    };
    for (const auto& probe : probes) {
        const auto pixel = view.ToScreen(probe.point);
        ASSERT_TRUE(pixel) << probe.what;
        EXPECT_TRUE(IsShadeOf(screen.At(*pixel), probe.expected)) << probe.what;
    }
    // Index 1 is the cube, as the floor was added first. This shows that the visual carries a real
    // mesh and was not drawn as a fallback box.
    EXPECT_TRUE(Salon::Desktop::FrameSnapshot::Capture(rt).visuals[1].mesh);
}

// A slab laid on a box (a counter's shelf): the box's top lies under the slab's and must not
// show through along the diagonal between the slab top's two triangles, wherever it stands.
TEST_F(DesktopRenderTest, NothingUnderABoxTopShowsThroughTheSeamBetweenItsTriangles) {
    // The counters are pink and the shelves white, so a pixel of a shelf's top that is no shade of
    // white reveals the box below.
    const Color pink = Color::FromBytes(240, 181, 200);
    std::vector<Engine::GameObject*> shelves;
    // Five columns by four rows give 20 places, so the seam is seen at many angles and falls
    // differently on the pixel grid each time.
    for (float x = -6; x <= 6; x += 3)
        for (float z = -6; z <= 3; z += 3) {
            const Vector3 at{x, 0, z};
        // The counter's top is at y = 1, exactly where the slab's underside lies: the slab is
        // centred at 1.05 and 0.1 high. The slab reaches 0.05 past the counter on each side, so
        // the counter's top is wholly under it.
        AddVisual(rt, "Counter", at, Engine::Visual::Shape::Box, {1.6f, 1, 1}, {0, 0.5f, 0}, pink, "counter");
        shelves.push_back(&AddVisual(rt, "Shelf", at + Vector3{0, 1.05f, 0}, Engine::Visual::Shape::Box, {1.7f, 0.1f, 1.1f}, {},
                                     Color::White(), "counter"));
        }
    rt.RunFrames(2);
    Canvas2D screen;
    screen.Paint(rt);
    const auto view = Salon::Desktop::ViewOf(Salon::Desktop::FrameSnapshot::Capture(rt), {kW, kH});
    for (const Engine::GameObject* shelf : shelves) {
        const Vector3 top = shelf->GetTransform().Position() + Vector3{0, 0.05f, 0};
        std::array<Vector2, 4> corner;
        // Corners go round the outline: near left, near right, far right, far left, at half the
        // slab's 1.7 by 1.1. The test below needs this order, as it takes neighbours for edges and
        // one side of each edge for the inside.
        for (int i = 0; i < 4; ++i) corner[i] = *view.ToScreen(top + Vector3{i == 1 || i == 2 ? 0.85f : -0.85f, 0, i >= 2 ? 0.55f : -0.55f});
        // Pixels at least two pixels inside every edge of the top's outline.
        auto inside = [&](Vector2 p) {
            for (int i = 0; i < 4; ++i) {
                const Vector2 a = corner[i], b = corner[(i + 1) % 4];
                // Divided by the edge's length, the cross product is the signed distance from the
                // edge, negative inside because window y points down. For an edge from (0, 10) to
                // (10, 10) the point (5, 5) gives 10 * -5 / 10 = -5, so it is kept; anything above
                // -2 is too near the outline, where edge pixels may mix colours.
                const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
                const float length = std::hypot(b.x - a.x, b.y - a.y);
                if (cross / length > -2.f) return false;
            }
            return true;
        };
        int seen = 0, through = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Half a pixel is added so the point is the pixel's centre.
                const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                if (!inside(p)) continue;
                ++seen;
                if (!IsShadeOf(screen.At(p), Color::White())) ++through;
            }
        // Without a least number of pixels, a shelf that fell outside the window would pass with
        // nothing examined.
        EXPECT_GT(seen, 100);
        EXPECT_EQ(through, 0) << "at " << top.x << "," << top.z;
    }
}

// Presses and releases at a UI point, with y counted upwards as in GetWorldRect, and flips it for
// the window. The press is stepped before the release, and three frames follow so that what the
// click sets off can happen before the caller looks.
void Click(Salon::Desktop::DesktopInput& input, Engine::Runtime& rt, Engine::Vector2 screenPoint) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(screenPoint.x);
    e.button.y = static_cast<int>(kH - screenPoint.y);
    input.Handle(e, rt, {kW, kH});
    rt.Step();
    e.type = SDL_MOUSEBUTTONUP;
    input.Handle(e, rt, {kW, kH});
    rt.RunFrames(3);
}

// Sets up options for a whole game with its own data folder, emptied before and after each test,
// so that saves cannot carry over from one test to another. Autoplay and granted coins are the
// default here; a test that needs a plain new game turns them off before starting a session.
class DesktopSalonTest : public ::testing::Test {
protected:
    static std::string Binary() { return std::string(SALON_TEST_BINARY_DIR) + "/app/salon"; }
    void SetUp() override {
        options.autoplay = true;
        options.quiet = true;
        options.debug.grantCoins = 20000;
        // One folder per test and process: ctest runs these side by side.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        options.dataDirectory = std::filesystem::temp_directory_path() /
                                ("salon-desktop-" + std::string(test->name()) + "-" + std::to_string(getpid()));
        // A process id can come round again, so a folder left by an earlier run is cleared first.
        std::filesystem::remove_all(options.dataDirectory);
    }
    void TearDown() override { std::filesystem::remove_all(options.dataDirectory); }
    Salon::Options options;
};

TEST_F(DesktopSalonTest, ScreenshotAfterTwentyAutoplaySecondsIsAPicture) {
    // The picture lies beside the data folder, not in it, so TearDown does not remove it. It is
    // deleted up front too, or an old picture could pass for the new one.
    const std::filesystem::path png = options.dataDirectory.string() + "-shot.png";
    std::filesystem::remove(png);
    // This test runs the program itself as a separate process, so the command line options and the
    // exit code are covered as well.
    const std::string cmd = Binary() + " --screenshot " + png.string() + " --seconds 20 --autoplay --quiet --data-dir " +
                            options.dataDirectory.string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    {
        // Read back through the same decoder the engine uses for pictures.
        std::ifstream in(png, std::ios::binary);
        ASSERT_TRUE(in.good());
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        auto picture = Engine::Resources::DecodePicture(bytes, png.string());
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, kW);
        EXPECT_EQ(picture->height, kH);
        std::set<uint32_t> colours;
        // Looks at every 97th pixel, four bytes each, and packs its red, green and blue into one
        // number to count distinct colours. The i + 3 bound keeps the whole pixel inside the
        // buffer.
        for (size_t i = 0; i + 3 < picture->pixels.size(); i += 4 * 97)
            colours.insert(static_cast<uint32_t>(picture->pixels[i]) << 16 | picture->pixels[i + 1] << 8 | picture->pixels[i + 2]);
        EXPECT_GT(colours.size(), 40u) << "the frame is nearly blank";
    }
    std::filesystem::remove(png);
}

// Plays the real scene for 24 seconds, compares the picture with the snapshot, then makes one
// purchase by a click. Everything that could change the coins by itself is stopped before the
// balance is compared.
TEST_F(DesktopSalonTest, PlayerFloorAndCoinPanelAppearAndABuyClickChangesTheBalanceShown) {
    std::string error;
    auto rt = Salon::Desktop::StartSession(Binary().c_str(), options, {kW, kH}, error);
    ASSERT_TRUE(rt) << error;
    rt->RunSeconds(24);
    Canvas2D screen;
    screen.Paint(*rt);
    const auto snapshot = Salon::Desktop::FrameSnapshot::Capture(*rt);
    const auto view = Salon::Desktop::ViewOf(snapshot, {kW, kH});
    ASSERT_TRUE(snapshot.hasCamera);

    int floorSeen = 0, floorMatched = 0;
    for (const auto& v : snapshot.visuals) {
        // Only opaque ground pieces count, as a translucent one shows a mix with what lies beneath
        // it.
        if (v.layer != Salon::Desktop::Layer::Ground || v.color.a < 0.99f) continue;
        // The piece's middle in the world: its centre is scaled, then turned, then moved. Pieces
        // with no screen point or with one outside the window are left out of both counts.
        auto p = view.ToScreen(v.pose.position + v.pose.rotation * Vector3::Scale(v.pose.scale, v.center));
        if (!p || p->x < 0 || p->y < 0 || p->x >= kW || p->y >= kH) continue;
        ++floorSeen;
        floorMatched += IsShadeOf(screen.At(*p), v.color) ? 1 : 0;
    }
    auto* player = Tarvo::Tech::PlayerController::Instance();
    if (!player) GTEST_SKIP() << "the salon scene has no player yet";
    // Floor pieces that show: most of them, as objects stand on some.
    EXPECT_GT(floorSeen, 0) << "no floor tile on screen";
    EXPECT_GE(floorMatched * 2, floorSeen) << floorMatched << " of " << floorSeen << " floor pieces show their colour";

    // Some part of the player shows one of its colours at its middle: a model's own colours
    // times its tint, a solid's tint.
    bool playerShown = false;
    std::vector<Engine::Visual*> parts;
    // A snapshot entry's key is compared with these component pointers, which picks the player's
    // own parts out of all the visuals in the scene.
    player->GetGameObject().GetComponentsInChildren(parts);
    for (const auto& v : snapshot.visuals) {
        if (std::find(parts.begin(), parts.end(), v.key) == parts.end()) continue;
        Vector3 middle = v.center;
        std::vector<Color> colours{v.color};
        // For a model the middle comes from its bounds, scaled by the size: bounds from 0 to 1 in
        // y with size 2 put it 1 above the centre. Any face may be the one turned to the camera,
        // so each face colour times the tint is accepted.
        if (v.mesh) {
            middle = v.center + Vector3::Scale((v.mesh->BoundsMin() + v.mesh->BoundsMax()) * 0.5f, v.size);
            colours.clear();
            for (const Color& c : v.mesh->FaceColors()) colours.push_back({c.r * v.color.r, c.g * v.color.g, c.b * v.color.b, 1});
        }
        auto p = view.ToScreen(v.pose.position + v.pose.rotation * Vector3::Scale(v.pose.scale, middle));
        if (!p) continue;
        const Color pixel = screen.At(*p);
        // One matching part is enough, since the others may be hidden behind it or behind
        // furniture.
        playerShown = playerShown || std::any_of(colours.begin(), colours.end(), [&](Color c) { return IsShadeOf(pixel, c); });
    }
    EXPECT_TRUE(playerShown);

    // The balance label is the one the currency mover writes.
    auto* mover = rt->FindObjectOfType<Tarvo::Tech::CurrencyMover>();
    ASSERT_TRUE(mover && !mover->m_Configs.empty() && mover->m_Configs[0].CurrencyCountText) << "no coin panel";
    Engine::Text* coinText = mover->m_Configs[0].CurrencyCountText.Get();
    auto* coinRect = coinText->GetGameObject().GetComponent<Engine::RectTransform>();
    ASSERT_TRUE(coinRect);
    const Engine::UIRect coinArea = coinRect->GetWorldRect();
    EXPECT_TRUE(Engine::UIRect(0, 0, kW, kH).Contains(coinArea.Center()));
    const std::vector<uint8_t> coinPixels = screen.Pixels(coinArea);
    // If all bytes equalled the first one, the area would be a single flat grey and no text could
    // be there.
    EXPECT_NE(std::count(coinPixels.begin(), coinPixels.end(), coinPixels.front()), static_cast<long>(coinPixels.size()))
        << "the coin text draws nothing";

    // Open a panel the way its zone does, then buy through a click on a row's coin button.
    auto findRow = [&]() -> Engine::Button* {
        // Takes the first row whose coin button exists, can be pressed and is active along with
        // its parents; the last condition rules out rows in closed panels. The result is null when
        // there is none.
        for (auto* item : rt->FindObjectsOfType<Tarvo::Tech::IdleArcade::TabPanelItemUI>())
            if (item->CoinButton && item->CoinButton->IsInteractable() && item->CoinButton->GetGameObject().ActiveInHierarchy())
                return item->CoinButton.Get();
        return nullptr;
    };
    Engine::Button* buy = findRow();
    auto& upgrades = Tarvo::Tech::TarvoSDK::Instance()->GetManager<Tarvo::Tech::IdleArcade::UpgradeManager>();
    for (auto type : {Tarvo::Tech::IdleArcade::UpgradeManager::PanelType::HAIRSTYLES,
                      Tarvo::Tech::IdleArcade::UpgradeManager::PanelType::STYLISTS}) {
        // The second panel is opened only if the first offered nothing to buy. A new popup gets 40
        // frames before its rows are searched.
        if (buy) break;
        upgrades.ShowPopup(type);
        rt->RunFrames(40);
        buy = findRow();
    }
    ASSERT_TRUE(buy) << "no upgrade can be bought with the granted coins";
    // Only the click may move the balance: the autopilot stops and the coins settle first.
    if (auto* pilot = rt->GetSystem<Salon::Autopilot>()) pilot->Stop();
    std::string balanceBefore = coinText->m_Text;
    // Waits in stretches of 60 frames until one passes without a change to the text, at most ten
    // times, so coins still on their way are counted first.
    for (int wait = 0; wait < 10; ++wait) {
        rt->RunFrames(60);
        if (coinText->m_Text == balanceBefore) break;
        balanceBefore = coinText->m_Text;
    }
    ASSERT_EQ(coinText->m_Text, balanceBefore);
    // Below a thousand the coin text shows every coin, so any price changes what it shows.
    Tarvo::Tech::TarvoSDK::Instance()->GetManager<Tarvo::Tech::CurrencyManager>().SetCurrencyCount(Tarvo::Tech::Currency::COINS, 999);
    rt->RunFrames(2);
    balanceBefore = coinText->m_Text;
    ASSERT_EQ(balanceBefore, "999");
    // The balance has just dropped to 999, which may put the row out of reach, so the button is
    // checked again before it is clicked.
    ASSERT_TRUE(buy->IsInteractable());
    // The earlier pixels show the old balance; the area is painted and kept again with 999 on it,
    // so the last comparison sees only the purchase.
    screen.Paint(*rt);
    const std::vector<uint8_t> settled = screen.Pixels(coinArea);
    Salon::Desktop::DesktopInput input;
    auto* buttonRect = buy->GetGameObject().GetComponent<Engine::RectTransform>();
    ASSERT_TRUE(buttonRect);
    Click(input, *rt, buttonRect->GetWorldRect().Center());
    rt->RunFrames(30);
    EXPECT_NE(coinText->m_Text, balanceBefore);
    screen.Paint(*rt);
    EXPECT_NE(screen.Pixels(coinArea), settled) << "the balance shown did not change";
}

// A window session on the salon, saved and replayed headless from the same start, ends the same.
TEST_F(DesktopSalonTest, ASavedWindowSessionReplaysHeadlessToTheSameState) {
    // The game must be moved by the recorded input alone, from a new save without granted coins,
    // or the two runs would not depend on the recording.
    options.autoplay = false;
    options.debug.grantCoins = 0;
    // Kept beside the data folder because that folder is wiped between the live run and the
    // replay.
    const std::filesystem::path file = options.dataDirectory.string() + "-session.json";
    Vector3 livePosition;
    {
        // The live session lives only inside this block, so it is over before the replay starts,
        // and PlayerController::Instance() is then asked about the new one. Only the position and
        // the file are carried out.
        std::string error;
        auto rt = Salon::Desktop::StartSession(Binary().c_str(), options, {kW, kH}, error);
        ASSERT_TRUE(rt) << error;
        Salon::Desktop::DesktopInput input;
        // Noted before any click, because positions mean something only together with the window
        // size. The replay is started at 640x480 and still has to find the same buttons.
        input.NoteScreen(*rt, {kW, kH});
        rt->RunSeconds(1);
        // A fresh game in the window shows the privacy popup first: the player accepts.
        Engine::GameObject* accept = rt->Find(Salon::PrivacyPopupDialog::ACKNOWLEDGE_BUTTON);
        ASSERT_TRUE(accept);
        Click(input, *rt, accept->GetComponent<Engine::RectTransform>()->GetWorldRect().Center());
        ASSERT_FALSE(rt->Find(Salon::PrivacyPopupDialog::OBJECT_NAME));
        rt->RunSeconds(1);  // the game stood still behind the popup: the splash runs now
        // A quarter of the height up from the bottom, as Click counts y upwards.
        Click(input, *rt, {kW / 2.f, kH * 0.25f});  // the play control
        SDL_Event e{};
        e.button.button = SDL_BUTTON_LEFT;
        for (int frame = 0; frame < 150; ++frame) {
            // The drag starts at (640, 500), reaches x = 760 at frame 40 and y = 380 at frame 60,
            // and then rests there, still held, until the release at frame 120. The last 29 frames
            // run without events.
            const int x = 640 + std::min(frame, 40) * 3, y = 500 - std::min(frame, 60) * 2;
            e.type = frame == 0 ? SDL_MOUSEBUTTONDOWN : (frame == 120 ? SDL_MOUSEBUTTONUP : SDL_MOUSEMOTION);
            if (e.type == SDL_MOUSEMOTION) e.motion.x = x, e.motion.y = y;
            else e.button.x = x, e.button.y = y;
            if (frame <= 120) input.Handle(e, *rt, {kW, kH});
            input.BeforeStep(*rt);
            rt->Step();
        }
        // The loss of focus is noted for the recording and applied to the live game, so that the
        // replay meets it at the same frame.
        input.NoteFocus(*rt, false);
        rt->SetApplicationFocus(false);
        rt->Step();
        auto* player = Tarvo::Tech::PlayerController::Instance();
        ASSERT_TRUE(player);
        livePosition = player->GetGameObject().GetTransform().Position();
        // The seed is stored with the input, as the input alone does not fix how the game unfolds.
        Salon::Desktop::SaveRecordedInput(input.Recorded(), file, options.seed);
        rt->Quit();
    }
    std::filesystem::remove_all(options.dataDirectory);  // the replay starts from the same (fresh) save
    std::string error;
    auto session = Salon::Desktop::LoadRecordedInput(file, error);
    ASSERT_TRUE(session) << error;
    auto rt = Salon::Desktop::StartSession(Binary().c_str(), options, {640, 480}, error);
    ASSERT_TRUE(rt) << error;
    size_t cursor = 0;
    // Each round feeds the inputs due and then steps, up to the frame of the last input. The
    // cursor must end at the full count: an input left over would mean the replay stopped before
    // the session did.
    while (rt->GetClock().FrameCount() < session->input.back().frame) {
        Salon::Desktop::DesktopInput::Replay(*rt, session->input, cursor);
        rt->Step();
    }
    EXPECT_EQ(cursor, session->input.size());
    auto* player = Tarvo::Tech::PlayerController::Instance();
    ASSERT_TRUE(player);
    const Vector3 replayed = player->GetGameObject().GetTransform().Position();
    // The player has to have moved more than one unit, otherwise two runs in which nobody walked
    // would count as equal.
    EXPECT_GT(Vector3::Distance(livePosition, {-4, 0, -9}), 1.f) << "the drag walked the player";
    EXPECT_LT(Vector3::Distance(replayed, livePosition), 1e-4f);
    std::filesystem::remove(file);

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before it is loaded. The entry must be refused, with an error that names its place in the
    // list.
    std::ofstream(file) << R"({"seed": 1, "input": [[1, 9, 0, 0, 0]]})";
    EXPECT_FALSE(Salon::Desktop::LoadRecordedInput(file, error));
    EXPECT_NE(error.find("input[0]"), std::string::npos) << error;
    std::filesystem::remove(file);
}

}  // namespace
