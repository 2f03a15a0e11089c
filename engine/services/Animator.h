#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace Engine {

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

const char* ToString(AnimatorParameterType type);

struct AnimatorParameter {
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool boolValue = false;
    float floatValue = 0;
    int intValue = 0;
    int64_t triggerFrame = -1;  // the frame a trigger was set in; it reads as set only during that frame
};

// Named animation parameters for the front-end to draw from. Game code sets them; nothing here
// plays animations. A parameter is created by its first set; reading an unknown one gives the
// default. A trigger stays set until the end of the frame it was set in (so the front-end sees
// it when drawing that frame), or until ConsumeTrigger/ResetTrigger.
class Animator : public Component {
public:
    float m_Speed = 1;
    std::string m_State;  // the state game code last entered, for the front-end

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // Whether the trigger was set; it is cleared either way.
    bool ConsumeTrigger(std::string_view name);

    bool HasParameter(std::string_view name) const { return m_Parameters.find(name) != m_Parameters.end(); }
    const std::map<std::string, AnimatorParameter, std::less<>>& Parameters() const { return m_Parameters; }

    void SetState(std::string state);
    const std::string& State() const { return m_State; }

    // Grows with every change of a parameter or the state, so the front-end can skip unchanged animators.
    uint64_t Version() const { return m_Version; }

private:
    AnimatorParameter* ForWrite(std::string_view name, AnimatorParameterType type);
    const AnimatorParameter* ForRead(std::string_view name, AnimatorParameterType type) const;
    int64_t CurrentFrame() const;
    std::string OwnerName() const;

    std::map<std::string, AnimatorParameter, std::less<>> m_Parameters;
    uint64_t m_Version = 0;
};

}  // namespace Engine
