#include <gtest/gtest.h>

#include <functional>

#include "LocalizationTestWorld.h"

namespace LocalizationTest {
namespace {

using Vestra::Localization::ILanguageChangeObserver;

struct Recorder : ILanguageChangeObserver {
    int registered = 0, unregistered = 0, changed = 0;
    std::string last;
    std::function<void()> onChange;

    void OnRegisteredToLanguageChanges() override { ++registered; }
    void OnUnregisteredFromLanguageChanges() override { ++unregistered; }
    void OnLanguageChanged() override {}
    void OnLanguageChanged(const ILanguage& language) override {
        ++changed;
        last = language.Name();
        if (onChange) onChange();
    }
};

TEST(Observers, RegisteredOnceToldEachTime) {
    LocalizationWorld world;
    LocalizationService& service = world.Service();
    Recorder a;
    service.RegisterILanguageChangeObserver(a);
    service.RegisterILanguageChangeObserver(a);
    EXPECT_EQ(a.registered, 2);

    std::string raised;
    auto subscription = service.LanguageChanged.Subscribe([&](const ILanguage& language) { raised = language.Name(); });
    service.SetActiveLanguage(std::string_view("Spanish"));
    EXPECT_EQ(a.changed, 1);
    EXPECT_EQ(a.last, "Spanish");
    EXPECT_EQ(raised, "Spanish");
    service.SetActiveLanguage(std::string_view("spanish"));  // already active: nothing
    EXPECT_EQ(a.changed, 1);

    service.UnregisterILanguageChangeObserver(a);
    EXPECT_EQ(a.unregistered, 1);
    service.SetActiveLanguage(std::string_view("English"));
    EXPECT_EQ(a.changed, 1);
}

TEST(Observers, UnregisteringDuringAChangeIsSafe) {
    Recorder first, second, third;  // outlive the service, which tells the ones left when it stops
    LocalizationWorld world;
    LocalizationService& service = world.Service();
    // The first leaves, taking the second with it, while the change is being told.
    first.onChange = [&] {
        service.UnregisterILanguageChangeObserver(first);
        service.UnregisterILanguageChangeObserver(second);
        service.RegisterILanguageChangeObserver(third);  // joins for the next change
    };
    service.RegisterILanguageChangeObserver(first);
    service.RegisterILanguageChangeObserver(second);
    service.SetActiveLanguage(std::string_view("Arabic"));
    EXPECT_EQ(first.changed, 1);
    EXPECT_EQ(second.changed, 0);
    EXPECT_EQ(third.changed, 0);
    EXPECT_EQ(second.unregistered, 1);

    service.SetActiveLanguage(std::string_view("English"));
    EXPECT_EQ(first.changed, 1);
    EXPECT_EQ(third.changed, 1);
}

TEST(Observers, StoppingTellsEveryObserver) {
    LocalizationWorld world;
    Recorder a, b;
    world.Service().RegisterILanguageChangeObserver(a);
    world.Service().RegisterILanguageChangeObserver(b);
    Vestra::Core::Current()->Deinitialize();
    EXPECT_EQ(a.unregistered, 1);
    EXPECT_EQ(b.unregistered, 1);
}

}  // namespace
}  // namespace LocalizationTest
