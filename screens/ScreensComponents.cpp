/*
 * Registers the screens' components under text names, together with the members that can be set by
 * name. The strings are separate from the C++ identifiers: renaming a member does not rename its
 * string, and changing a string breaks data that uses the old one. Members left out here are run
 * state or are worked out by the components themselves.
 */
#include "screens/ScreensComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "screens/Appreciation.h"
#include "screens/CameraSwitcher.h"
#include "screens/CanvasButton.h"
#include "screens/CanvasEntity.h"
#include "screens/CanvasManager.h"
#include "screens/LevelNumberGUI.h"
#include "screens/LevelProgressBar.h"
#include "screens/ProgressBarWidget.h"
#include "screens/ScreenManager.h"
#include "screens/SplashFade.h"
#include "screens/TarvoProgressBar.h"

namespace Tarvo::Tech {

void RegisterScreensComponents(Engine::ComponentRegistry& registry) {
    registry.Register<CanvasEntity>("CanvasEntity")
        .Field("m_CanvasType", &CanvasEntity::m_CanvasType)
        .Field("m_ShowAppreciation", &CanvasEntity::m_ShowAppreciation)
        .Field("m_Appreciation", &CanvasEntity::m_Appreciation)
        .Field("m_ShowCoinEffect", &CanvasEntity::m_ShowCoinEffect)
        .Field("m_CoinEffect", &CanvasEntity::m_CoinEffect)
        .Field("m_CoinValueText", &CanvasEntity::m_CoinValueText)
        .Field("m_ShowCustomMessage", &CanvasEntity::m_ShowCustomMessage)
        .Field("m_CustomText", &CanvasEntity::m_CustomText);
    registry.Register<Appreciation>("Appreciation")
        .Field("m_TextMesh", &Appreciation::m_TextMesh)
        .Field("m_Appreciations", &Appreciation::m_Appreciations);
    // Only the list is exposed. Awake builds the type map from it, and the current canvas and
    // game-over lock start out unset.
    registry.Register<CanvasManager>("CanvasManager").Field("m_CanvasEntities", &CanvasManager::m_CanvasEntities);
    // m_Button may be left out, as Awake then takes the button on the same object.
    registry.Register<CanvasButton>("CanvasButton")
        .Field("m_Action", &CanvasButton::m_Action)
        .Field("m_Button", &CanvasButton::m_Button);
    // Both references are optional: without them a switch still runs, just with no panel or bar.
    registry.Register<ScreenManager>("ScreenManager")
        .Field("m_LoadingPanel", &ScreenManager::m_LoadingPanel)
        .Field("m_LoadingBar", &ScreenManager::m_LoadingBar);
    registry.Register<SplashFade>("SplashFade").Field("SPLASH_SCREEN_LOAD_TIME", &SplashFade::SPLASH_SCREEN_LOAD_TIME);
    registry.Register<CameraSwitcher>("CameraSwitcher")
        .Field("MainCamera", &CameraSwitcher::MainCamera)
        .Field("m_Configs", &CameraSwitcher::m_Configs)
        .Field("m_LivePriority", &CameraSwitcher::m_LivePriority)
        .Field("m_IdlePriority", &CameraSwitcher::m_IdlePriority)
        .Field("m_BlendTime", &CameraSwitcher::m_BlendTime);
    registry.Register<TarvoProgressBar>("TarvoProgressBar").Field("m_FillImage", &TarvoProgressBar::m_FillImage);
    // m_Value goes through SetValue instead of being written directly, so 150 is stored as 100. It
    // may arrive before the image is known, which is why Awake applies it again.
    registry.Register<ProgressBarWidget>("ProgressBarWidget")
        .Field("m_FillImage", &ProgressBarWidget::m_FillImage)
        .Property<float>("m_Value", [](ProgressBarWidget& w, float v) { w.SetValue(v); });
    // The numerator and its target are set separately. With only a target of 50 the bar climbs
    // from 0; with only a numerator of 50 it walks back down to 0.
    registry.Register<LevelProgressBar>("LevelProgressBar")
        .Field("progressBarObj", &LevelProgressBar::progressBarObj)
        .Field("progressBar", &LevelProgressBar::progressBar)
        .Field("denominator", &LevelProgressBar::denominator)
        .Field("numerator", &LevelProgressBar::numerator)
        .Field("numeratorTarget", &LevelProgressBar::numeratorTarget);
    registry.Register<LevelNumberGUI>("LevelNumberGUI").Field("m_Text", &LevelNumberGUI::m_Text);
}

}  // namespace Tarvo::Tech
