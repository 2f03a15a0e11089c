/*
 * Ties a graphic to its object's RectTransform, which Awake requires and GetRectTransform looks up
 * on each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Graphic::Awake() { RectTransform::Require(GetGameObject()); }

RectTransform* Graphic::GetRectTransform() const { return GetGameObject().GetComponent<RectTransform>(); }

}  // namespace Engine
