/*
 * Checks that physics components can be filled from JSON through the component registry, both
 * before they belong to an object and while they are live in the world. The first test reads the
 * values back through the getters, and the second proves by raycast that a written field changes
 * what the physics system sees.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "PhysicsTestSupport.h"

using namespace Engine;
using namespace PhysicsTest;

namespace {
// Gives this file its own suite name, as a suite is named after its fixture class.
class PhysicsComponentsTest : public PhysicsFixture {};
}  // namespace

TEST_F(PhysicsComponentsTest, RegistryReadsThePhysicsFields) {
    RegisterPhysicsComponents(rt.Components());
    FieldContext ctx;
    auto build = [&](const std::string& type, const nlohmann::json& fields) {
        const ComponentRegistry::TypeInfo* info = rt.Components().Find(type);
        // ASSERT macros only work in functions returning void, and this lambda returns the
        // component. A missing type or field therefore throws, which googletest reports as a
        // failure.
        if (!info) throw std::runtime_error("not registered: " + type);
        auto c = info->create();
        for (auto& [name, value] : fields.items()) {
            const ComponentRegistry::FieldInfo* field = info->FindField(name);
            if (!field) throw std::runtime_error("no field " + type + "." + name);
            EXPECT_TRUE(field->read(*c, value, ctx)) << type << "." << name << ": " << ctx.error;
        }
        return c;
    };
    auto box = build("BoxCollider", {{"m_IsTrigger", true}, {"m_Center", {0, 1, 0}}, {"m_Size", {2, 3, 4}}});
    auto& b = static_cast<BoxCollider&>(*box);
    EXPECT_TRUE(b.IsTrigger());
    EXPECT_EQ(b.Center(), (Vector3{0, 1, 0}));
    EXPECT_EQ(b.Size(), (Vector3{2, 3, 4}));
    auto sphere = build("SphereCollider", {{"m_IsTrigger", false}, {"m_Center", {1, 0, 0}}, {"m_Radius", 2.5}});
    EXPECT_EQ(static_cast<SphereCollider&>(*sphere).Radius(), 2.5f);
    // Whole numbers are given for float fields here, so 3 has to arrive as 3.0f. Drag, bounciness
    // and friction are checked only for being accepted.
    auto body = build("Rigidbody", {{"m_IsKinematic", true}, {"m_UseGravity", false}, {"m_Mass", 3}, {"m_Drag", 0.5},
                                    {"m_FloorHeight", 1}, {"m_Bounciness", 0}, {"m_Friction", 1}});
    auto& r = static_cast<Rigidbody&>(*body);
    EXPECT_TRUE(r.IsKinematic());
    EXPECT_FALSE(r.UseGravity());
    EXPECT_EQ(r.Mass(), 3.f);
    EXPECT_EQ(r.FloorHeight(), 1.f);
}

TEST_F(PhysicsComponentsTest, FieldsWrittenIntoALiveColliderReachTheWorld) {
    RegisterPhysicsComponents(rt.Components());
    GameObject& crate = rt.CreateGameObject("crate");
    crate.GetTransform().SetPosition({10, 0, 0});
    auto& box = crate.AddComponent<BoxCollider>();
    rt.Step();
    const ComponentRegistry::TypeInfo* info = rt.Components().Find("BoxCollider");
    ASSERT_NE(info, nullptr);
    FieldContext ctx;
    // No step runs between this write and the raycast, so the new size has to be seen at once. A
    // box 4 wide at x = 10 has its near face at 8.
    ASSERT_TRUE(info->FindField("m_Size")->read(box, nlohmann::json{4, 4, 4}, ctx));
    auto hit = physics.Raycast({0, 0, 0}, {1, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8.f, 1e-4f);
    ASSERT_TRUE(info->FindField("m_IsTrigger")->read(box, nlohmann::json(true), ctx));
    // Raycasts leave out triggers by default, so turning the box into one makes the same ray miss.
    EXPECT_FALSE(physics.Raycast({0, 0, 0}, {1, 0, 0}));
}
