/*
 * Restarts the active scene on a click by loading it again under its own build index, so no scene
 * name has to be configured. Without a button on the object, no click is heard.
 */
#include "salon/OnButtonClickLoadScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"

namespace Tarvo::Tech {

void OnButtonClickLoadScene::OnEnable() {
    if (auto* button = GetGameObject().GetComponent<Engine::Button>())
        m_Click = button->OnClick.Subscribe([this] { ReloadScene(); });
}

void OnButtonClickLoadScene::OnDisable() { m_Click.Unsubscribe(); }

void OnButtonClickLoadScene::ReloadScene() {
    Engine::SceneManager& scenes = GetRuntime().Scenes();
    scenes.LoadScene(scenes.ActiveScene().BuildIndex());
}

}  // namespace Tarvo::Tech
