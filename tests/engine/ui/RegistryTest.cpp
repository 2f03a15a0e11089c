/*
 * Registers the UI component types in a bare registry, then creates an Image by its registered
 * name and fills its fields from JSON values through the field readers.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIComponents.h"

namespace {

using namespace Engine;

TEST(UIRegistry, EveryTypeIsNamedAndReadsItsFields) {
    ComponentRegistry registry;
    RegisterUIComponents(registry);
    for (const char* name :
         {"RectTransform", "Canvas", "CanvasGroup", "Text", "Image", "Button", "Toggle", "ToggleGroup", "Joystick"})
        EXPECT_NE(registry.Find(name), nullptr) << name;

    const auto* type = registry.Find("Image");
    auto component = type->create();
    FieldContext ctx;
    // Checked fatally because the lines below dereference what FindField returns.
    ASSERT_NE(type->FindField("m_FillAmount"), nullptr);
    // The reader accepts 4.0 and reports success, although the stored amount ends at 1.
    EXPECT_TRUE(type->FindField("m_FillAmount")->read(*component, 4.0, ctx));
    EXPECT_TRUE(type->FindField("m_Color")->read(*component, "#FF000080", ctx)) << ctx.error;
    EXPECT_TRUE(type->FindField("m_RaycastTarget")->read(*component, false, ctx));
    auto& image = static_cast<Image&>(*component);
    EXPECT_EQ(image.FillAmount(), 1.f);  // clamped on the way in
    EXPECT_FLOAT_EQ(image.m_Color.r, 1.f);
    EXPECT_FALSE(image.m_RaycastTarget);
}

}  // namespace
