#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "privacy/ConsentDialog.h"
#include "privacy/PrivacyPolicyView.h"
#include "tests/privacy/ConsentTestWorld.h"

namespace {

using namespace ConsentTest;
using Vestra::Privacy::ConsentDialog;
using Vestra::Privacy::PrivacyPolicyView;

Engine::Button* Shown(ConsentWorld& world, const char* name) {
    Engine::GameObject* object = world.Runtime().Find(name);
    return object ? object->GetComponent<Engine::Button>() : nullptr;
}

TEST(PrivacyPolicyView, TheSettingOrThePlayersPressAnswersEveryTypeItWasGiven) {
    struct Case {
        const char* what;
        Answer answer;
        const char* press;  // none: no dialog is shown
        ConsentStatus expected;
    };
    const Case cases[] = {
        {"granted by the setting", Answer::Granted, nullptr, ConsentStatus::Granted},
        {"denied by the setting", Answer::Denied, nullptr, ConsentStatus::Denied},
        {"accepted", Answer::Ask, ConsentDialog::ACCEPT_BUTTON, ConsentStatus::Granted},
        {"declined", Answer::Ask, ConsentDialog::DECLINE_BUTTON, ConsentStatus::Denied},
    };
    for (const Case& c : cases) {
        WorldOptions options;  // the shipped configuration: asked automatically at start
        options.answer = c.answer;
        ConsentWorld world(options);
        world.Step(3);
        Engine::Button* button = c.press ? Shown(world, c.press) : nullptr;
        EXPECT_EQ(world.Runtime().Find(ConsentDialog::OBJECT_NAME) != nullptr, c.press != nullptr) << c.what;
        if (c.press) {
            ASSERT_NE(button, nullptr) << c.what;
            EXPECT_EQ(world.Interface()->GetConsentStatus(PP), ConsentStatus::Unknown) << c.what;
            button->Press();
            world.Step(2);
            EXPECT_EQ(world.Runtime().Find(ConsentDialog::OBJECT_NAME), nullptr) << c.what;
        }
        for (ConsentType type : {PP, AN, PR, O16}) EXPECT_EQ(world.Interface()->GetConsentStatus(type), c.expected) << c.what;
        EXPECT_EQ(world.Journal().Count("consent_dialog"), 1) << c.what;

        world.Restart();  // kept: never asked again
        world.Step(5);
        EXPECT_EQ(world.Journal().Count("consent_dialog"), 0) << c.what;
        EXPECT_EQ(world.Interface()->GetConsentStatus(AN), c.expected) << c.what;
    }
}

TEST(PrivacyPolicyView, OneViewShowsOneDialogAtATime) {
    WorldOptions options;
    options.node = Node("PreferencesConsentStatusData", nlohmann::json::array());
    options.answer = Answer::Ask;
    ConsentWorld world(options);
    PrivacyPolicyView view;
    EXPECT_EQ(view.SupportedConsentTypes(), static_cast<ConsentType>(23));
    std::optional<ConsentViewResult> first, second;
    const std::vector<ConsentState> states = {{PP, ConsentStatus::Unknown}, {AN, ConsentStatus::Denied}};
    view.Show(states, [&](const ConsentViewResult& r) { first = r; });
    view.Show(states, [&](const ConsentViewResult& r) { second = r; });
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Error(), "Can't show multiple consent screens at once");
    EXPECT_FALSE(first);
    Engine::Button* accept = Shown(world, ConsentDialog::ACCEPT_BUTTON);
    ASSERT_NE(accept, nullptr);
    accept->Press();
    accept->Press();  // a second press in the same frame answers nothing more
    ASSERT_TRUE(first && first->Succeeded());
    EXPECT_EQ(*first->ConsentsStates(),
              (std::vector<ConsentState>{{PP, ConsentStatus::Granted}, {AN, ConsentStatus::Granted}}));
}

}  // namespace
