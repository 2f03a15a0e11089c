/*
 * Checks the registry entries through which components are created by type name and filled field
 * by field from JSON. One test compares each listed type's fields with a table; the other creates
 * components and reads values into them, both accepted and refused. A field added to, removed from
 * or renamed in one of these types needs the same change in the table.
 */
#include "engine/services/ServiceComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/services/Animator.h"
#include "engine/services/CameraRig.h"
#include "engine/services/Visual.h"

#include "ServicesTestSupport.h"

namespace {

using namespace Engine;

TEST(ServiceComponents, EveryTypeIsRegisteredWithItsFields) {
    ComponentRegistry registry;
    RegisterServiceComponents(registry);
    const struct {
        const char* type;
        std::vector<const char*> fields;
    } cases[] = {
        {"Animator", {"m_Speed", "m_State"}},
        {"ParticleEmitter", {"m_Effect", "m_Duration", "m_Looping", "m_PlayOnAwake", "m_Color"}},
        {"AudioSource", {"m_Clip", "m_Volume", "m_Loop", "m_PlayOnAwake"}},
        {"Camera",
         {"m_FieldOfView", "m_Orthographic", "m_OrthographicSize", "m_NearClip", "m_FarClip", "m_BackgroundColor",
          "m_KeepInFrame", "m_KeepInFrameMargin"}},
        {"CameraRig", {"m_Priority", "m_Follow", "m_FollowOffset", "m_LookAt", "m_FieldOfView"}},
        {"Visual", {"m_Shape", "m_Size", "m_Center", "m_Color", "m_Mesh", "m_Material", "m_Role"}},
    };
    for (const auto& c : cases) {
        const auto* info = registry.Find(c.type);
        ASSERT_NE(info, nullptr) << c.type;
        // Equal counts plus finding each listed name mean that the two sets match, so an extra
        // registered field fails here too.
        EXPECT_EQ(info->fields.size(), c.fields.size()) << c.type;
        for (const char* field : c.fields) EXPECT_NE(info->FindField(field), nullptr) << c.type << "." << field;
    }
}

TEST(ServiceComponents, FieldsReadIntoTheComponent) {
    ComponentRegistry registry;
    RegisterServiceComponents(registry);
    const auto* info = registry.Find("CameraRig");
    ASSERT_NE(info, nullptr);
    auto rig = info->create();
    FieldContext ctx;
    // read returns false for a value it does not accept and puts the reason in ctx.error.
    ASSERT_TRUE(info->FindField("m_Priority")->read(*rig, 30, ctx)) << ctx.error;
    ASSERT_TRUE(info->FindField("m_FollowOffset")->read(*rig, nlohmann::json::array({0, 3, -5}), ctx)) << ctx.error;
    // The cast is unchecked; it holds because the component came from the entry registered as
    // CameraRig.
    EXPECT_EQ(static_cast<CameraRig&>(*rig).m_Priority, 30);
    EXPECT_EQ(static_cast<CameraRig&>(*rig).m_FollowOffset, Vector3(0, 3, -5));
    const auto* animator = registry.Find("Animator");
    // A string is refused for a numeric field. The same ctx serves the later reads, which must
    // still succeed after this failure.
    EXPECT_FALSE(animator->FindField("m_Speed")->read(*animator->create(), "fast", ctx));
    // A visual names its shape and, for a model, the model's resource.
    const auto* visualInfo = registry.Find("Visual");
    auto visual = visualInfo->create();
    // The enum is given by name, not by number.
    ASSERT_TRUE(visualInfo->FindField("m_Shape")->read(*visual, "Mesh", ctx)) << ctx.error;
    ASSERT_TRUE(visualInfo->FindField("m_Mesh")->read(*visual, "Models/Chair", ctx)) << ctx.error;
    EXPECT_EQ(static_cast<Visual&>(*visual).m_Shape, Visual::Shape::Mesh);
    EXPECT_EQ(static_cast<Visual&>(*visual).m_Mesh, "Models/Chair");
    EXPECT_FALSE(visualInfo->FindField("m_Shape")->read(*visual, "Teapot", ctx));
    // Neither the field nor the value contains \"Mesh\", so finding it shows that the message
    // offers a valid shape name.
    EXPECT_NE(ctx.error.find("Mesh"), std::string::npos) << ctx.error;
}

}  // namespace
