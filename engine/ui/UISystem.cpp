/*
 * Flattens the enabled canvases into one back-to-front list of graphics and answers hit tests by
 * walking that list from its end. DrawList, Raycast and ProcessPointers rebuild the list first;
 * HitTest reads it as it stands, so its callers must have built it. ProcessPointers remembers
 * which selectable each finger went down on, clicks it if the finger comes up over it, and then
 * rewrites the pressed and highlighted flags. Canvases, presses and marks are kept as Refs and
 * checked for dead targets, while draw items hold raw pointers.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FixedFontMetrics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Engine {

namespace {
Runtime& CurrentRuntime() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) throw std::logic_error("UISystem: no runtime exists yet; add it with runtime.AddSystem<UISystem>()");
    return *runtime;
}
}  // namespace

UISystem::UISystem() : UISystem(CurrentRuntime()) {}

UISystem::UISystem(Runtime& runtime, Vector2 screenSize)
    : m_Runtime(&runtime), m_ScreenSize(screenSize), m_Fonts(std::make_shared<FixedFontMetrics>()) {}

void UISystem::SetFontMetrics(std::shared_ptr<FontMetrics> metrics) {
    // Null brings back the fixed metrics, so Fonts() has an object to return. The swap comes
    // before the event because listeners measure again with the new metrics.
    m_Fonts = metrics ? std::move(metrics) : std::make_shared<FixedFontMetrics>();
    FontMetricsChanged.Invoke();
}

Vector2 UISystem::ScreenSizeOf(const Runtime& runtime) {
    const UISystem* ui = runtime.GetSystem<UISystem>();
    return ui ? ui->ScreenSize() : kDefaultScreenSize;
}

const std::vector<UIDrawItem>& UISystem::DrawList() {
    BuildDrawList();
    return m_DrawList;
}

void UISystem::AddCanvas(Canvas& canvas) {
    // The first scan and the canvas itself may both add it; a second entry would draw it twice.
    if (std::find(m_Canvases.begin(), m_Canvases.end(), Ref<Canvas>(canvas)) == m_Canvases.end())
        m_Canvases.emplace_back(canvas);
}

void UISystem::RemoveCanvas(Canvas& canvas) {
    // Also drops entries whose canvas no longer exists.
    std::erase_if(m_Canvases, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

void UISystem::BuildDrawList() {
    if (!m_CanvasesScanned) {
        m_CanvasesScanned = true;
        m_Runtime->ForEachObject([&](GameObject& g) {
            for (Canvas* canvas : g.GetComponents<Canvas>())
                if (canvas->IsActiveAndEnabled()) AddCanvas(*canvas);
        });
    }
    m_DrawList.clear();
    std::vector<Canvas*> roots;
    // Nested canvases are skipped here because Visit reaches them through their root.
    for (const Ref<Canvas>& canvas : m_Canvases)
        if (canvas && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) roots.push_back(canvas.Get());
    // Stability keeps the enabling order among equals: A, B, C with sort orders 1, 0, 0 become B,
    // C, A, so A is on top.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->m_SortOrder < b->m_SortOrder; });
    for (Canvas* canvas : roots) {
        GameObject& g = canvas->GetGameObject();
        Visit(g, canvas->RootFrame(m_ScreenSize), CanvasGroup::Effective(g), canvas->m_SortOrder, true);
    }
}

void UISystem::Visit(GameObject& g, const UILayoutFrame& parent, CanvasGroup::State group, int sortOrder,
                     bool root) {
    // Returning here leaves out the children too.
    if (!g.ActiveInHierarchy()) return;
    // One pass over the components; the graphics' rects are filled in once the frame is known.
    const size_t first = m_DrawList.size();
    const RectTransform* rect = nullptr;
    const CanvasGroup* canvasGroup = nullptr;
    for (auto& component : g.Components()) {
        auto* ui = dynamic_cast<UIBehaviour*>(component.get());
        if (!ui || !ui->IsAlive()) continue;
        switch (ui->Kind()) {
            case UIKind::RectTransform:
                if (!rect) rect = static_cast<const RectTransform*>(ui);
                break;
            case UIKind::CanvasGroup:
                if (!canvasGroup) canvasGroup = static_cast<const CanvasGroup*>(ui);
                break;
            case UIKind::Canvas:
                // A disabled nested canvas hides its object and everything below. Graphics listed
                // before it on the same object are cut off again: if the list held 5 items and
                // grew to 6, it goes back to 5.
                if (!root && !ui->Enabled()) {
                    m_DrawList.resize(first);
                    return;
                }
                break;
            case UIKind::Graphic:
                if (ui->IsActiveAndEnabled()) {
                    UIDrawItem& item = m_DrawList.emplace_back();
                    item.graphic = static_cast<Graphic*>(ui);
                    item.object = &g;
                }
                break;
            case UIKind::Selectable: break;
        }
    }
    UILayoutFrame frame = parent;
    // A root gets its own frame and group state from BuildDrawList, so applying its rect or group
    // here would count them twice.
    if (!root) {
        if (rect) frame = rect->Layout(parent);
        if (canvasGroup && canvasGroup->Enabled()) group = canvasGroup->Apply(group);
    }
    const UIRect screen = frame.ScreenRect();
    // Children are not visited yet, so the items from `first` on belong to this object alone.
    for (size_t i = first; i < m_DrawList.size(); ++i) {
        UIDrawItem& item = m_DrawList[i];
        item.rect = screen;
        item.scale = frame.scale;
        item.alpha = group.alpha;
        item.blocksRaycasts = group.blocksRaycasts;
        item.sortOrder = sortOrder;
    }
    // Children follow their parent's items and so lie on top of it. The group state is passed by
    // value, so a change in one branch does not reach its siblings.
    for (GameObject* child : g.GetTransform().Children()) Visit(*child, frame, group, sortOrder, false);
}

UIRaycastHit UISystem::HitTest(Vector2 p) const {
    // The last item drawn is the topmost. Graphics that do not take raycasts let the point through
    // to those behind.
    for (auto it = m_DrawList.rbegin(); it != m_DrawList.rend(); ++it)
        if (it->blocksRaycasts && it->graphic->m_RaycastTarget && it->rect.Contains(p))
            return {it->object, it->graphic, it->rect};
    return {};
}

UIRaycastHit UISystem::Raycast(Vector2 screenPoint) {
    BuildDrawList();
    return HitTest(screenPoint);
}

Selectable* UISystem::FindSelectable(GameObject* object) {
    // An inactive or disabled selectable does not end the search: a disabled toggle inside an
    // enabled button leaves the press to the button.
    for (GameObject* g = object; g; g = g->GetTransform().Parent())
        for (auto& component : g->Components())
            if (auto* ui = dynamic_cast<UIBehaviour*>(component.get());
                ui && ui->Kind() == UIKind::Selectable && ui->IsActiveAndEnabled())
                return static_cast<Selectable*>(ui);
    return nullptr;
}

void UISystem::ProcessPointers(std::vector<Finger>& fingers, std::optional<Vector2> hover) {
    // Leftover marks still need one more pass after the last finger or hover is gone, or their
    // flags would stay set.
    if (fingers.empty() && !hover && m_Presses.empty() && m_Marked.empty()) return;
    BuildDrawList();
    for (Finger& finger : fingers) {
        if (finger.phase == FingerPhase::Began) {
            // Uses the start position, so a finger that moved within its first frame still presses
            // what it touched.
            UIRaycastHit hit = HitTest(finger.startPosition);
            finger.overUI = static_cast<bool>(hit);
            finger.uiObject = Engine::RefTo(hit.object);
            if (Selectable* target = FindSelectable(hit.object)) m_Presses.push_back({finger.id, RefTo(target)});
        } else if (finger.phase == FingerPhase::Ended) {
            auto press = std::find_if(m_Presses.begin(), m_Presses.end(),
                                      [&](const Press& p) { return p.fingerId == finger.id; });
            if (press == m_Presses.end()) continue;
            // Copied first, since erasing the press invalidates the iterator.
            Ref<Selectable> target = press->target;
            m_Presses.erase(press);
            // Compares selectables, not graphics: going down on a button's label and up on its
            // background still clicks.
            if (target && !finger.cancelled && FindSelectable(HitTest(finger.position).object) == target.Get()) {
                target->OnPointerClick();
                BuildDrawList();  // the click may have changed the UI
            }
        }
    }
    // Drops presses whose target died or whose finger is up or no longer reported.
    std::erase_if(m_Presses, [&](const Press& p) {
        return !p.target || std::none_of(fingers.begin(), fingers.end(), [&](const Finger& f) {
                   return f.id == p.fingerId && f.IsDown();
               });
    });
    RefreshStates(fingers, hover);
}

void UISystem::RefreshStates(const std::vector<Finger>& fingers, std::optional<Vector2> hover) {
    // Clears last frame's flags through m_Marked, so no scene scan is needed.
    for (auto& marked : m_Marked)
        if (marked) marked->m_Pressed = marked->m_Highlighted = false;
    m_Marked.clear();
    // Pressed only while the finger is still over the element it went down on.
    for (const Press& press : m_Presses) {
        auto finger =
            std::find_if(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.id == press.fingerId; });
        if (finger == fingers.end() || FindSelectable(HitTest(finger->position).object) != press.target.Get()) continue;
        press.target->m_Pressed = true;
        m_Marked.push_back(press.target);
    }
    if (hover)
        if (Selectable* hovered = FindSelectable(HitTest(*hover).object)) {
            hovered->m_Highlighted = true;
            m_Marked.push_back(RefTo(hovered));
        }
}

}  // namespace Engine
