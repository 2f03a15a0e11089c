#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"
#include "foundation/ABTestManager.h"

namespace Tarvo::Tech {

// Shows the objects of the player's A/B cohort and hides the others, each time it is enabled.
class ABTestBasedLifecycle : public Engine::Component {
public:
    struct Entry {
        ABTestManager::Cohort Cohort = ABTestManager::Cohort::Control;
        Engine::Ref<Engine::GameObject> Object;
    };

    std::vector<Entry> m_Objects;
    bool m_WorkOnEnable = true;

    void OnEnable() override;
};

}  // namespace Tarvo::Tech

// {"Cohort": "T1" (or 1), "Object": {"ref": "id"}}
template <>
struct Engine::FieldCodec<Tarvo::Tech::ABTestBasedLifecycle::Entry> {
    static constexpr const char* TypeName() { return "cohort and object"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::ABTestBasedLifecycle::Entry& out, FieldContext& ctx);
};
