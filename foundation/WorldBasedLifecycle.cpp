/*
 * Applies the enable and disable lists once at start for the game's current world, and reads their
 * entries from JSON; without a game controller or the world system it changes nothing.
 */
#include "foundation/WorldBasedLifecycle.h"

#include "engine/core/GameObject.h"
#include "engine/scene/RecordReader.h"
#include "foundation/GameController.h"

namespace Tarvo::Tech {

void WorldBasedLifecycle::Start() {
    GameController* game = GameController::ExistingInstance();
    if (!game || !game->GetGameConstant().UseWorldSystem) return;
    const WorldTypes world = game->CurrentWorld();
    for (const Entry& e : m_EnableList)
        if (e.World == world && e.Object) e.Object->SetActive(true);
    // Runs second, so an object in both lists for the current world ends up inactive.
    for (const Entry& e : m_DisableList)
        if (e.World == world && e.Object) e.Object->SetActive(false);
}

}  // namespace Tarvo::Tech

bool Engine::FieldCodec<Tarvo::Tech::WorldBasedLifecycle::Entry>::Read(
    const nlohmann::json& j, Tarvo::Tech::WorldBasedLifecycle::Entry& out, FieldContext& ctx) {
    Tarvo::Tech::WorldBasedLifecycle::Entry entry;
    if (!RecordReader(j, "entry", ctx).Key("World", entry.World).Key("Object", entry.Object).Read()) return false;
    out = std::move(entry);
    return true;
}
