#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Vector2.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Finger.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRect.h"

namespace Engine {

class GameObject;
class Canvas;
class Graphic;
class Runtime;
class Selectable;

inline constexpr Vector2 kDefaultScreenSize{1080, 1920};

// One graphic to draw, in draw order. Pointers stay valid until the end of the frame.
struct UIDrawItem {
    Graphic* graphic = nullptr;
    GameObject* object = nullptr;
    UIRect rect;           // screen pixels
    Vector2 scale{1, 1};   // screen pixels per canvas unit here, for font sizes
    float alpha = 1;       // of the canvas groups above; multiply with the graphic's colour
    bool blocksRaycasts = true;
    int sortOrder = 0;     // of its root canvas
};

struct UIRaycastHit {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;
    UIRect rect;
    explicit operator bool() const { return object != nullptr; }
};

// The UI of every canvas: screen size, draw order, hit-testing, and pointer presses turned into
// clicks. Later canvases in sort order (then in the order they were enabled), and later siblings
// within a canvas, are on top.
class UISystem : public System {
public:
    // The runtime that is current: the one calling AddSystem<UISystem>().
    UISystem();
    explicit UISystem(Runtime& runtime, Vector2 screenSize = kDefaultScreenSize);

    Vector2 ScreenSize() const { return m_ScreenSize; }
    void SetScreenSize(Vector2 size) { m_ScreenSize = size; }
    // The screen size of a runtime's UI system, or the default without one.
    static Vector2 ScreenSizeOf(const Runtime& runtime);

    // How labels measure text: FixedFontMetrics until a front-end installs the faces it draws.
    FontMetrics& Fonts() { return *m_Fonts; }
    void SetFontMetrics(std::shared_ptr<FontMetrics> metrics);
    // Raised after SetFontMetrics, so fitted labels lay themselves out again.
    Event<> FontMetricsChanged;

    // Every graphic of every enabled canvas, back to front. Rebuilt on each call.
    const std::vector<UIDrawItem>& DrawList();
    // The topmost raycast target under the point.
    UIRaycastHit Raycast(Vector2 screenPoint);
    bool IsPointerOverUI(Vector2 screenPoint) { return static_cast<bool>(Raycast(screenPoint)); }
    // The first active and enabled selectable on `object` or above it: who takes its presses.
    static Selectable* FindSelectable(GameObject* object);

    // Enabled canvases, kept by the canvases themselves so that drawing never scans the scene.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    // Called by the input system once a frame with this frame's fingers: marks fingers that went
    // down over the UI, clicks on release, and refreshes pressed and highlighted states.
    void ProcessPointers(std::vector<Finger>& fingers, std::optional<Vector2> hover);

private:
    void BuildDrawList();
    void Visit(GameObject& object, const UILayoutFrame& parent, CanvasGroup::State group, int sortOrder, bool root);
    UIRaycastHit HitTest(Vector2 screenPoint) const;
    void RefreshStates(const std::vector<Finger>& fingers, std::optional<Vector2> hover);

    struct Press {
        int fingerId;
        Ref<Selectable> target;
    };

    Runtime* m_Runtime;
    Vector2 m_ScreenSize;
    std::shared_ptr<FontMetrics> m_Fonts;
    std::vector<Ref<Canvas>> m_Canvases;  // in the order they were enabled
    bool m_CanvasesScanned = false;       // canvases enabled before this system existed were found
    std::vector<UIDrawItem> m_DrawList;
    std::vector<Press> m_Presses;
    std::vector<Ref<Selectable>> m_Marked;  // selectables whose pressed/highlighted flags are set
};

}  // namespace Engine
