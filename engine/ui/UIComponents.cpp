/*
 * Ties the names used in component data to the C++ types and members that hold the values. The
 * font codec turns JSON into a Font, and RegisterUIComponents lists each component with its fields
 * on the registry it is given. Text and Image share their graphic fields through one helper.
 */
#include "engine/ui/UIComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace Engine {

// A font as one family ("Noto Sans Arabic") or the families tried in order.
template <>
struct FieldCodec<Font> {
    static constexpr const char* TypeName() { return "font"; }
    static bool Read(const nlohmann::json& j, Font& out, FieldContext& ctx) {
        if (j.is_string()) {
            const std::string& family = j.get_ref<const std::string&>();
            // "Noto Sans" gives a Font of one family, while an empty string gives the default
            // Font, which a label takes to mean the UI font.
            out = family.empty() ? Font() : Font({family});
            return true;
        }
        if (!j.is_array()) return Detail::Fail(ctx, "a font family or a list of families", j);
        std::vector<std::string> families;
        for (const nlohmann::json& family : j) {
            // One entry that is not a string, or is empty, rejects the whole list. The output is
            // assigned only after the loop, so a failed read leaves the old font in place.
            if (!family.is_string() || family.get_ref<const std::string&>().empty())
                return Detail::Fail(ctx, "a list of font family names", j);
            families.push_back(family.get<std::string>());
        }
        out = Font(std::move(families));
        return true;
    }
};

namespace {
template <typename T>
void GraphicFields(ComponentRegistry::Builder<T>& b) {
    // These members are inherited, so &T::m_Color is a pointer to a member of the base class.
    // Naming the value type spares the compiler from deducing it together with T, which would not
    // match. The same goes for m_Interactable on Button and Toggle below.
    b.template Field<Color>("m_Color", &T::m_Color).template Field<bool>("m_RaycastTarget", &T::m_RaycastTarget);
}
}  // namespace

// The quoted names are the data format: a C++ member can be renamed freely, but changing a string
// breaks the data that uses it.
void RegisterUIComponents(ComponentRegistry& registry) {
    registry.Register<RectTransform>("RectTransform")
        .Field("m_AnchorMin", &RectTransform::m_AnchorMin)
        .Field("m_AnchorMax", &RectTransform::m_AnchorMax)
        .Field("m_Pivot", &RectTransform::m_Pivot)
        .Field("m_AnchoredPosition", &RectTransform::m_AnchoredPosition)
        .Field("m_SizeDelta", &RectTransform::m_SizeDelta);

    registry.Register<Canvas>("Canvas")
        .Field("m_RenderMode", &Canvas::m_RenderMode)
        .Field("m_SortOrder", &Canvas::m_SortOrder)
        .Field("m_ScaleMode", &Canvas::m_ScaleMode)
        .Field("m_ReferenceResolution", &Canvas::m_ReferenceResolution)
        .Field("m_MatchWidthOrHeight", &Canvas::m_MatchWidthOrHeight)
        .Field("m_ScaleFactor", &Canvas::m_ScaleFactor);

    registry.Register<CanvasGroup>("CanvasGroup")
        .Field("m_Alpha", &CanvasGroup::m_Alpha)
        .Field("m_Interactable", &CanvasGroup::m_Interactable)
        .Field("m_BlocksRaycasts", &CanvasGroup::m_BlocksRaycasts)
        .Field("m_IgnoreParentGroups", &CanvasGroup::m_IgnoreParentGroups);

    // The builder needs a name here because GraphicFields takes it by non-const reference; the
    // chained calls then add the label's own fields.
    auto text = registry.Register<Text>("Text");
    GraphicFields(text);
    // m_Fitted and m_FontScale are left out on purpose of the data: a fitted label computes them
    // at run time.
    text.Field("m_Text", &Text::m_Text)
        .Field("m_FontSize", &Text::m_FontSize)
        .Field("m_Alignment", &Text::m_Alignment)
        .Field("m_Bold", &Text::m_Bold)
        .Field("m_Wrap", &Text::m_Wrap)
        .Field("m_BestFit", &Text::m_BestFit)
        .Field("m_MinFontSize", &Text::m_MinFontSize)
        .Field("m_MaxFontSize", &Text::m_MaxFontSize)
        .Field("m_Font", &Text::m_Font)
        .Field("m_LineSpacing", &Text::m_LineSpacing);

    auto image = registry.Register<Image>("Image");
    GraphicFields(image);
    // m_FillAmount is a property, so a loaded value passes through SetFillAmount like one set from
    // code.
    image.Field("m_Sprite", &Image::m_Sprite)
        .Field("m_Type", &Image::m_Type)
        .Field("m_FillMethod", &Image::m_FillMethod)
        .Field("m_FillOrigin", &Image::m_FillOrigin)
        .Field("m_FillClockwise", &Image::m_FillClockwise)
        .Field("m_PreserveAspect", &Image::m_PreserveAspect)
        .Property<float>("m_FillAmount", [](Image& i, float v) { i.SetFillAmount(v); });

    registry.Register<Button>("Button").Field<bool>("m_Interactable", &Button::m_Interactable);

    // m_IsOn is bound as a plain member and does not pass through Toggle::Set. Toggle::OnEnable
    // then joins m_Group and brings the graphic in line with the value.
    registry.Register<Toggle>("Toggle")
        .Field<bool>("m_Interactable", &Toggle::m_Interactable)
        .Field("m_IsOn", &Toggle::m_IsOn)
        .Field("m_Group", &Toggle::m_Group)
        .Field("m_Graphic", &Toggle::m_Graphic);

    registry.Register<ToggleGroup>("ToggleGroup").Field("m_AllowSwitchOff", &ToggleGroup::m_AllowSwitchOff);

    registry.Register<Joystick>("Joystick")
        .Field("m_HandleRange", &Joystick::m_HandleRange)
        .Field("m_DeadZone", &Joystick::m_DeadZone)
        .Field("m_SnapX", &Joystick::m_SnapX)
        .Field("m_SnapY", &Joystick::m_SnapY)
        .Field("m_Zone", &Joystick::m_Zone);
}

}  // namespace Engine
