/*
 * Gives UI tests a running engine and short builders for canvases, rectangles, images and buttons.
 * The builders stack: MakeButton adds to MakeImage, which adds to MakeRect, and these need a
 * parent such as the object MakeCanvas returns. Tap feeds finger events through the input system,
 * and RectNear compares rectangles with a tolerance.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace UITest {

using namespace Engine;

// A runtime with the UI and input systems on a 1080x1920 screen, where one canvas unit is one pixel.
class UIFixture : public ::testing::Test {
public:
    // Members initialise in declaration order, so the runtime must stay above the two systems that
    // are added to it.
    Runtime rt{RuntimeConfig{}};
    UISystem& ui = rt.AddSystem<UISystem>();
    InputSystem& input = rt.AddSystem<InputSystem>();

    GameObject& MakeCanvas(const std::string& name, int sortOrder = 0) {
        GameObject& g = rt.CreateGameObject(name);
        g.AddComponent<Canvas>().m_SortOrder = sortOrder;
        return g;
    }
    // An element placed by its bottom-left corner in its parent's units.
    GameObject& MakeRect(const std::string& name, GameObject& parent, Vector2 min, Vector2 size) {
        GameObject& g = rt.CreateGameObject(name, &parent);
        RectTransform& rect = g.AddComponent<RectTransform>();
        // With both anchors on the parent's corner the anchors span nothing, so the size delta is
        // the full size.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.m_Pivot = {0, 0};
        rect.m_AnchoredPosition = min;
        rect.m_SizeDelta = size;
        return g;
    }
    GameObject& MakeImage(const std::string& name, GameObject& parent, Vector2 min, Vector2 size) {
        GameObject& g = MakeRect(name, parent, min, size);
        g.AddComponent<Image>();
        return g;
    }
    Button& MakeButton(const std::string& name, GameObject& parent, Vector2 min, Vector2 size) {
        return MakeImage(name, parent, min, size).AddComponent<Button>();
    }

    // A full press: down, a frame, up, a frame.
    void Tap(Vector2 down, Vector2 up, int id = 1) {
        // The frame between down and up lets the press be processed before the release is
        // injected.
        input.InjectFingerDown(id, down);
        rt.Step();
        input.InjectFingerUp(id, up);
        rt.Step();
    }
};

inline ::testing::AssertionResult RectNear(const UIRect& actual, const UIRect& expected, float eps = 1e-3f) {
    // A NaN coordinate ends in the failure below, because a comparison with NaN is false.
    if (std::fabs(actual.x - expected.x) <= eps && std::fabs(actual.y - expected.y) <= eps &&
        std::fabs(actual.width - expected.width) <= eps && std::fabs(actual.height - expected.height) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rect (" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                         << actual.height << ") expected (" << expected.x << ", " << expected.y
                                         << ", " << expected.width << ", " << expected.height << ")";
}

}  // namespace UITest
