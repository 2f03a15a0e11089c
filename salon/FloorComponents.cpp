/*
 * Connects scene data to the salon components: it registers their fields by name and supplies the
 * JSON readers for the nested records those fields hold. Each reader walks the keys of one object,
 * hands every value to a codec or a name table, and stops at the first failure with a message in
 * the shared context. Records are built in a local and handed over only when complete, so a failed
 * read leaves the caller's value as it was.
 */
#include "salon/FloorComponents.h"

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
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
using Tarvo::Tech::PlayerController;
using Tarvo::Tech::SalonChair;
using Tarvo::Tech::SalonManager;

// Accepts an enum either as its integer value or as its exact, case-sensitive name, and writes the
// result only on a match. With the customer state table, 3 and "HAIRCUT" both give HAIRCUT, while
// 9 matches no member and fails with: names no customer state: 9.
template <typename E, size_t N>
bool ReadNamed(const nlohmann::json& j, E& out, const std::array<std::pair<std::string_view, E>, N>& names,
               Engine::FieldContext& ctx, const char* what) {
    // The integer is compared with the listed members instead of being cast straight to the enum,
    // so a number outside the table is refused.
    if (j.is_number_integer()) {
        const auto value = j.get<int32_t>();
        for (const auto& [name, member] : names)
            if (static_cast<int32_t>(member) == value) {
                out = member;
                return true;
            }
    } else if (j.is_string()) {
        for (const auto& [name, member] : names)
            if (name == j.get<std::string>()) {
                out = member;
                return true;
            }
    }
    // Reached by unmatched values and by every other JSON type, such as null or a fraction. The
    // text leaves out the key, which the caller has to put in front.
    ctx.error = std::string("names no ") + what + ": " + j.dump();
    return false;
}

// The length is written by hand and must grow with the list. A length larger than the list would
// leave entries with an empty name and value 0, which the lookup would then accept.
constexpr std::array<std::pair<std::string_view, Tarvo::Tech::Particles>, 5> kParticleNames{{
    {"Confetti", Tarvo::Tech::Particles::Confetti},
    {"DebuffHit", Tarvo::Tech::Particles::DebuffHit},
    {"Haircut_Drop", Tarvo::Tech::Particles::Haircut_Drop},
    {"Hair_Dyeing", Tarvo::Tech::Particles::Hair_Dyeing},
    {"Upgrade", Tarvo::Tech::Particles::Upgrade},
}};
constexpr std::array<std::pair<std::string_view, PlayerController::PlayerState>, 3> kPlayerStateNames{{
    {"IDLE", PlayerController::PlayerState::IDLE},
    {"CUTTING", PlayerController::PlayerState::CUTTING},
    {"DYEING", PlayerController::PlayerState::DYEING},
}};
// Values are looked up by comparing members, not by position, so the order of rows is free, but a
// state missing here cannot be named in scene data.
constexpr std::array<std::pair<std::string_view, CustomerAI::AIState>, 8> kAIStateNames{{
    {"IDLE", CustomerAI::AIState::IDLE},
    {"MOVE_TO_CHAIR", CustomerAI::AIState::MOVE_TO_CHAIR},
    {"WAITING", CustomerAI::AIState::WAITING},
    {"HAIRCUT", CustomerAI::AIState::HAIRCUT},
    {"DYEING", CustomerAI::AIState::DYEING},
    {"MOVE_TO_COUNTER", CustomerAI::AIState::MOVE_TO_COUNTER},
    {"FIRST_IN_LINE", CustomerAI::AIState::FIRST_IN_LINE},
    {"EXIT", CustomerAI::AIState::EXIT},
}};

// Reads one key of a config record with its field codec, naming the key in the error.
template <typename T>
bool ReadKey(const char* key, const nlohmann::json& value, T& out, Engine::FieldContext& ctx) {
    // The prefix is added on the way out, so nested failures read from the outer key to the inner
    // cause.
    if (Engine::FieldCodec<T>::Read(value, out, ctx)) return true;
    ctx.error = std::string("\"") + key + "\": " + ctx.error;
    return false;
}

}  // namespace

bool Engine::FieldCodec<CustomerAI::MessyHairConfig>::Read(const nlohmann::json& j, CustomerAI::MessyHairConfig& out,
                                                           FieldContext& ctx) {
    if (!j.is_object()) return Detail::Fail(ctx, "{\"HairPiecesToScale\": [...], \"FracturedHairPieces\": [...]}", j);
    // Starts from the defaults, so a key left out keeps its initial value; without "ScalingFactor"
    // the factor stays 0.1.
    CustomerAI::MessyHairConfig config;
    for (auto& [key, value] : j.items()) {
        bool ok = true;
        if (key == "HairPiecesToScale") ok = ReadKey("HairPiecesToScale", value, config.HairPiecesToScale, ctx);
        else if (key == "FracturedHairPieces") ok = ReadKey("FracturedHairPieces", value, config.FracturedHairPieces, ctx);
        else if (key == "ScalingFactor") ok = ReadKey("ScalingFactor", value, config.ScalingFactor, ctx);
        else {
            // An unknown key fails the whole record, so a misspelt name shows up as an error
            // instead of silently leaving a default in place.
            ctx.error = "unknown key \"" + key + "\"";
            return false;
        }
        if (!ok) return false;
    }
    out = std::move(config);
    return true;
}

bool Engine::FieldCodec<SalonChair::ServiceConfig>::Read(const nlohmann::json& j, SalonChair::ServiceConfig& out,
                                                         FieldContext& ctx) {
    if (!j.is_object()) return Detail::Fail(ctx, "{\"Service\": ..., \"VFX\": ..., \"ServiceUIPanel\": {\"ref\": ...}}", j);
    SalonChair::ServiceConfig config;
    for (auto& [key, value] : j.items()) {
        bool ok = true;
        // The two enum readers used below do not name the key in their errors, unlike ReadKey, and
        // the failure branch evens this out.
        if (key == "Service") ok = ReadKey("Service", value, config.Service, ctx);
        else if (key == "VFX") ok = ReadNamed(value, config.VFX, kParticleNames, ctx, "particle effect");
        else if (key == "AssignedPlayerState")
            ok = ReadNamed(value, config.AssignedPlayerState, kPlayerStateNames, ctx, "player state");
        else if (key == "AssignedAIState")
            ok = ReadNamed(value, config.AssignedAIState, kAIStateNames, ctx, "customer state");
        else if (key == "ServiceUIPanel") ok = ReadKey("ServiceUIPanel", value, config.ServiceUIPanel, ctx);
        else {
            ctx.error = "unknown key \"" + key + "\"";
            return false;
        }
        if (!ok) {
            // An error from ReadKey already begins with a quoted key and is left alone. One from
            // ReadNamed gets the key here: an unlisted effect "Foo" ends as: "VFX" names no
            // particle effect: "Foo".
            if (ctx.error.rfind("\"", 0) != 0) ctx.error = "\"" + key + "\" " + ctx.error;
            return false;
        }
    }
    out = std::move(config);
    return true;
}

bool Engine::FieldCodec<SalonManager::CustomerSpawn>::Read(const nlohmann::json& j, SalonManager::CustomerSpawn& out,
                                                           FieldContext& ctx) {
    if (!j.is_object()) return Detail::Fail(ctx, "{\"Chance\": n, \"Service\": \"HAIRCUT\"}", j);
    SalonManager::CustomerSpawn spawn;
    for (auto& [key, value] : j.items()) {
        bool ok = true;
        if (key == "Chance") ok = ReadKey("Chance", value, spawn.Chance, ctx);
        else if (key == "Service") ok = ReadKey("Service", value, spawn.Service, ctx);
        else {
            ctx.error = "unknown key \"" + key + "\"";
            return false;
        }
        if (!ok) return false;
    }
    // Checked after the loop, so the order of keys does not matter. Zero is accepted.
    if (spawn.Chance < 0) {
        ctx.error = "\"Chance\" must not be negative";
        return false;
    }
    out = spawn;
    return true;
}

namespace Tarvo::Tech {

// The strings are the names scene data uses, so renaming a C++ member leaves existing scenes valid
// as long as its string stays the same.
void RegisterFloorComponents(Engine::ComponentRegistry& registry) {
    // MessyHairAssigner, Gender and ServiceRequestType are public but not listed, so this
    // registration does not let scene data set them; they keep their header defaults until code
    // assigns them. The hair config list relies on the record reader above.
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

    // It has no fields, but the name still has to be registered for the registry to know the type.
    registry.Register<CustomerAIManager>("CustomerAIManager");

    // The helper takes the new registration and returns one that can be chained, so the unlock
    // fields are added before the chair's own.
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
