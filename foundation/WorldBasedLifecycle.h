#pragma once
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "foundation/GameConstant.h"

namespace Tarvo::Tech {

// Switches scene objects on or off for the current world, before the first frame, when the game
// constant uses worlds. Objects listed for other worlds are left alone.
class WorldBasedLifecycle : public Engine::Component {
public:
    struct Entry {
        WorldTypes World{};
        Engine::Ref<Engine::GameObject> Object;
    };

    std::vector<Entry> m_EnableList;
    std::vector<Entry> m_DisableList;

    void Start() override;
};

}  // namespace Tarvo::Tech

// {"World": 1, "Object": {"ref": "id"}}
template <>
struct Engine::FieldCodec<Tarvo::Tech::WorldBasedLifecycle::Entry> {
    static constexpr const char* TypeName() { return "world and object"; }
    static bool Read(const nlohmann::json& j, Tarvo::Tech::WorldBasedLifecycle::Entry& out, FieldContext& ctx);
};
