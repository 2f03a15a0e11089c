/*
 * Connects the salon floor's components to scene data. RegisterFloorComponents ties each component
 * type name and field name, as written in the data, to a C++ class and member. The FieldCodec
 * readers above it turn JSON into the record types nested in CustomerAI, SalonChair and
 * SalonManager. Each reader fills a local record and copies it to `out` only after the whole read
 * has succeeded, so a rejected record leaves the caller's value as it was.
 */
#include "salon/FloorComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/RecordReader.h"
#include "engine/services/Animator.h"
#include "engine/ui/Image.h"
#include "idle_arcade/UnlockItemFields.h"
#include "salon/CustomerAI.h"
#include "salon/CustomerAIManager.h"
#include "salon/MoveOnPath.h"
#include "salon/ParticleCollection.h"
#include "salon/SalonChair.h"
#include "salon/SalonCounter.h"
#include "salon/SalonManager.h"

namespace {

using Tarvo::Tech::CustomerAI;
using Tarvo::Tech::SalonChair;
using Tarvo::Tech::SalonManager;

}  // namespace

bool Engine::FieldCodec<CustomerAI::MessyHairConfig>::Read(const nlohmann::json& j, CustomerAI::MessyHairConfig& out,
                                                           FieldContext& ctx) {
    // Starts from the record's own defaults and stays local until Read succeeds; reading straight
    // into `out` could leave it half filled after an error.
    CustomerAI::MessyHairConfig config;
    if (!RecordReader(j, "messy hair config", ctx)
             .Key("HairPiecesToScale", config.HairPiecesToScale)
             .Key("FracturedHairPieces", config.FracturedHairPieces)
             .Key("ScalingFactor", config.ScalingFactor)
             .Read())
        return false;
    out = std::move(config);
    return true;
}

bool Engine::FieldCodec<SalonChair::ServiceConfig>::Read(const nlohmann::json& j, SalonChair::ServiceConfig& out,
                                                         FieldContext& ctx) {
    SalonChair::ServiceConfig config;
    // The three enum keys are read through name tables, so a new enum value also needs its name in
    // the matching table before scene data can use it.
    if (!RecordReader(j, "service config", ctx)
             .Key("Service", config.Service)
             .Key("VFX", config.VFX, Tarvo::Tech::kParticlesNames)
             .Key("AssignedPlayerState", config.AssignedPlayerState, Tarvo::Tech::kPlayerStateNames)
             .Key("AssignedAIState", config.AssignedAIState, Tarvo::Tech::kAIStateNames)
             .Key("ServiceUIPanel", config.ServiceUIPanel)
             .Read())
        return false;
    out = std::move(config);
    return true;
}

bool Engine::FieldCodec<SalonManager::CustomerSpawn>::Read(const nlohmann::json& j, SalonManager::CustomerSpawn& out,
                                                           FieldContext& ctx) {
    SalonManager::CustomerSpawn spawn;
    // The reader is a named variable here, unlike in the other two codecs, because the check below
    // calls Fail on it.
    RecordReader r(j, "customer spawn", ctx);
    // The range check is part of the chain, so a bad chance fails the read just as a bad key does:
    // 0 is accepted, while -1 is reported against "Chance" and `out` is not assigned.
    if (!r.Key("Chance", spawn.Chance)
             .Key("Service", spawn.Service)
             .Then([&] { return spawn.Chance >= 0 || r.Fail("Chance", "must not be negative"); })
             .Read())
        return false;
    out = spawn;
    return true;
}

namespace Tarvo::Tech {

// The strings are the contract with the scene data and the member pointers are the code side. A
// member can be renamed freely, but changing a string cuts off data that uses the old name.
void RegisterFloorComponents(Engine::ComponentRegistry& registry) {
    registry.Register<CustomerAI>("CustomerAI")
        .Field("m_AIAgent", &CustomerAI::m_AIAgent)
        .Field("m_CustomerAnimator", &CustomerAI::m_CustomerAnimator)
        .Field("m_HairConfigs", &CustomerAI::m_HairConfigs)
        .Field("m_ScaleDelta", &CustomerAI::m_ScaleDelta)
        .Field("m_MessedUpHair", &CustomerAI::m_MessedUpHair)
        .Field("m_GroomedHair", &CustomerAI::m_GroomedHair)
        .Field("m_WhiteHair", &CustomerAI::m_WhiteHair)
        .Field("m_ColorsForHair", &CustomerAI::m_ColorsForHair)
        .Field("m_CharacterModel", &CustomerAI::m_CharacterModel);

    registry.Register<MoveOnPath>("MoveOnPath")
        .Field("wayPoints", &MoveOnPath::wayPoints)
        .Field("target", &MoveOnPath::target)
        .Field("duration", &MoveOnPath::duration)
        .Field("ease", &MoveOnPath::ease)
        .Field("loop", &MoveOnPath::loop);

    // Registered by name only: this registration binds no fields, so the data can place the
    // component but sets nothing on it here.
    registry.Register<CustomerAIManager>("CustomerAIManager");

    // UnlockItemFields takes the new registration first and hands it on for the chair's own
    // fields. CustomerInteractionPoint needs its type spelled out because it is declared in
    // ICustomerPoint: the expression &SalonChair::CustomerInteractionPoint has the base class in
    // its type, and naming the field type lets it convert to a SalonChair member pointer.
    IdleArcade::UnlockItemFields(registry.Register<SalonChair>("SalonChair"))
        .Field<Engine::Ref<Engine::GameObject>>("CustomerInteractionPoint", &SalonChair::CustomerInteractionPoint)
        .Field("m_RadialBarHolder", &SalonChair::m_RadialBarHolder)
        .Field("m_RadialFill", &SalonChair::m_RadialFill)
        .Field("m_WaitTimeAfterHaircut", &SalonChair::m_WaitTimeAfterHaircut)
        .Field("m_ChairModel", &SalonChair::m_ChairModel)
        .Field("m_MirrorModel", &SalonChair::m_MirrorModel)
        .Field("m_ChairAnimator", &SalonChair::m_ChairAnimator)
        .Field("m_ServiceConfig", &SalonChair::m_ServiceConfig)
        .Field("m_StatisfylingParticleCollection", &SalonChair::m_StatisfylingParticleCollection)
        .Field("m_HaircutTime", &SalonChair::m_HaircutTime)
        .Field("PlayerPosition", &SalonChair::PlayerPosition);

    registry.Register<SalonManager>("SalonManager")
        .Field("m_PlayerController", &SalonManager::m_PlayerController)
        .Field("m_DoorAnimator", &SalonManager::m_DoorAnimator)
        .Field("m_EntryPoint", &SalonManager::m_EntryPoint)
        .Field("m_ExitPoint", &SalonManager::m_ExitPoint)
        .Field("m_SalonCounter", &SalonManager::m_SalonCounter)
        .Field("m_RandomCustomerSpawnTime", &SalonManager::m_RandomCustomerSpawnTime)
        .Field("m_MaleHaircutCustomer", &SalonManager::m_MaleHaircutCustomer)
        .Field("m_FemaleHaircutCustomer", &SalonManager::m_FemaleHaircutCustomer)
        .Field("m_HairDyeCustomer", &SalonManager::m_HairDyeCustomer)
        .Field("m_CustomerTypes", &SalonManager::m_CustomerTypes);
}

}  // namespace Tarvo::Tech
