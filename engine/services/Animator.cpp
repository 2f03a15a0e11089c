/*
 * Stores typed, named parameters and counts their changes in m_Version. Setters go through
 * ForWrite, which creates a missing parameter, and getters through ForRead, which does not; both
 * warn and return null on a type mismatch, so a name keeps the type of its first set. A trigger is
 * stored as the frame it was set in and compared with the current frame, so it expires without any
 * per-frame clean-up.
 */
#include "engine/services/Animator.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Engine {

const char* ToString(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "integer";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "unknown";
}

// Without an owner there is no clock to ask and the frame is always 0, so a trigger set while
// detached does not expire until the animator has an owner.
int64_t Animator::CurrentFrame() const { return HasOwner() ? GetRuntime().GetClock().FrameCount() : 0; }

std::string Animator::OwnerName() const { return HasOwner() ? GetGameObject().Name() : std::string("(detached)"); }

AnimatorParameter* Animator::ForWrite(std::string_view name, AnimatorParameterType type) {
    // The map's transparent comparison lets a string_view be looked up directly; a std::string is
    // built only when inserting.
    auto it = m_Parameters.find(name);
    if (it == m_Parameters.end()) {
        AnimatorParameter created;
        created.type = type;
        it = m_Parameters.emplace(std::string(name), created).first;
    } else if (it->second.type != type) {
        Log::Warning("Animator on '{}': parameter '{}' is a {}, not a {}; the value is ignored", OwnerName(), name,
                     ToString(it->second.type), ToString(type));
        return nullptr;
    }
    // Map nodes do not move, so the pointer survives later inserts.
    return &it->second;
}

const AnimatorParameter* Animator::ForRead(std::string_view name, AnimatorParameterType type) const {
    auto it = m_Parameters.find(name);
    if (it == m_Parameters.end()) return nullptr;
    if (it->second.type != type) {
        Log::Warning("Animator on '{}': parameter '{}' is a {}, read as a {}", OwnerName(), name,
                     ToString(it->second.type), ToString(type));
        return nullptr;
    }
    return &it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = ForWrite(name, AnimatorParameterType::Bool); p && p->boolValue != value) {
        p->boolValue = value;
        ++m_Version;
    }
}

bool Animator::GetBool(std::string_view name) const {
    auto* p = ForRead(name, AnimatorParameterType::Bool);
    return p && p->boolValue;
}

void Animator::SetFloat(std::string_view name, float value) {
    // NaN never equals itself, so setting it raises the version on every call.
    if (auto* p = ForWrite(name, AnimatorParameterType::Float); p && p->floatValue != value) {
        p->floatValue = value;
        ++m_Version;
    }
}

float Animator::GetFloat(std::string_view name) const {
    auto* p = ForRead(name, AnimatorParameterType::Float);
    return p ? p->floatValue : 0.f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = ForWrite(name, AnimatorParameterType::Int); p && p->intValue != value) {
        p->intValue = value;
        ++m_Version;
    }
}

int Animator::GetInteger(std::string_view name) const {
    auto* p = ForRead(name, AnimatorParameterType::Int);
    return p ? p->intValue : 0;
}

void Animator::SetTrigger(std::string_view name) {
    if (auto* p = ForWrite(name, AnimatorParameterType::Trigger)) {
        // There is no equality test here: setting a trigger twice in one frame raises the version
        // twice.
        p->triggerFrame = CurrentFrame();
        ++m_Version;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    // Also clears a trigger left from an earlier frame, which already reads as unset, and raises
    // the version for it.
    if (auto* p = ForWrite(name, AnimatorParameterType::Trigger); p && p->triggerFrame >= 0) {
        p->triggerFrame = -1;
        ++m_Version;
    }
}

bool Animator::IsTriggerSet(std::string_view name) const {
    auto* p = ForRead(name, AnimatorParameterType::Trigger);
    // A trigger set in frame 10 is true in frame 10 and false in frame 11, although triggerFrame
    // still holds 10.
    return p && p->triggerFrame >= 0 && p->triggerFrame == CurrentFrame();
}

bool Animator::ConsumeTrigger(std::string_view name) {
    // Read before clearing, as the result depends on triggerFrame. A trigger from frame 10
    // consumed in frame 12 returns false, and the version stays the same because no reader sees a
    // difference.
    const bool wasSet = IsTriggerSet(name);
    auto it = m_Parameters.find(name);
    if (it != m_Parameters.end() && it->second.type == AnimatorParameterType::Trigger) {
        it->second.triggerFrame = -1;
        if (wasSet) ++m_Version;
    }
    return wasSet;
}

void Animator::SetState(std::string state) {
    // Entering the current state again is no change. Writing the public m_State directly leaves
    // the version as it was.
    if (state == m_State) return;
    m_State = std::move(state);
    ++m_Version;
}

}  // namespace Engine
