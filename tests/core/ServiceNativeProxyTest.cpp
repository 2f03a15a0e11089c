/*
 * Checks how native proxies, named objects carrying a component that receives platform messages,
 * are found, created and removed through Core's registry. The tests get a receiver by name, send
 * to that name over the bridge or remove the receiver, and step a frame before looking at the
 * result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Core.h"
#include "core/NativeProxyRegistry.h"
#include "engine/services/PlatformBridge.h"
#include "tests/core/ServiceTestWorld.h"

namespace {

// Hears the platform's answers by message name.
class DialogReceiver : public Engine::Component {
public:
    // The handler is registered under the message name, so the string here must match the one
    // passed to SendMessageFromPlatform().
    void Awake() override {
        RegisterMessage("OnDialogClosed", [this](const std::string& argument) { m_Heard.push_back(argument); });
    }
    std::vector<std::string> m_Heard;
};
class OtherComponent : public Engine::Component {};

constexpr const char* kName = "core_default_pp_tos_view";

class ServiceNativeProxyTest : public testing::Test {
protected:
    // CoreWorld leaves the bridge out, so it is added here. `world` is declared before `bridge`
    // because members are initialized in that order and the bridge is built from the world's
    // runtime.
    ServiceNativeProxyTest() : bridge(world.Runtime().AddSystem<Engine::PlatformBridge>(world.Runtime())) {}
    Vestra::NativeProxyRegistry& Proxies() { return world.Core().NativeProxies(); }

    CoreWorld world;
    Engine::PlatformBridge& bridge;
};

TEST_F(ServiceNativeProxyTest, APlatformMessageByNameReachesTheReceiver) {
    DialogReceiver& receiver = Proxies().GetOrAddNativeProxy<DialogReceiver>(kName);
    // A second request must return the same component, otherwise one name would have two
    // receivers.
    EXPECT_EQ(&Proxies().GetOrAddNativeProxy<DialogReceiver>(kName), &receiver);
    EXPECT_TRUE(receiver.GetGameObject().IsPersistent());
    EXPECT_EQ(Proxies().Bridge(), &bridge);

    bridge.SendMessageFromPlatform(kName, "OnDialogClosed", "acknowledged");
    world.Runtime().Step();
    EXPECT_EQ(receiver.m_Heard, std::vector<std::string>{"acknowledged"});
}

TEST_F(ServiceNativeProxyTest, AnObjectThatExistsWithoutTheReceiverGetsOne) {
    Engine::GameObject& existing = world.Runtime().CreateGameObject(kName);
    // Makes the object one that already carries something else, so the receiver has to be added to
    // it and not to a second object of the same name.
    existing.AddComponent<OtherComponent>();
    DialogReceiver& receiver = Proxies().GetOrAddNativeProxy<DialogReceiver>(kName);
    EXPECT_EQ(&receiver.GetGameObject(), &existing);
}

TEST_F(ServiceNativeProxyTest, RemovingTheReceiverRemovesTheObjectItAloneLivedOn) {
    // Held as a Ref because it compares equal to null once the object is destroyed; a raw pointer
    // could not show that.
    Engine::Ref<Engine::GameObject> object = Proxies().GetOrAddNativeProxy<DialogReceiver>(kName).GetGameObject();
    EXPECT_TRUE(Proxies().RemoveNativeProxy<DialogReceiver>(kName));
    world.Runtime().Step();
    EXPECT_EQ(object, nullptr);
    EXPECT_FALSE(Proxies().RemoveNativeProxy<DialogReceiver>(kName));
    EXPECT_EQ(Proxies().FindNativeProxy<DialogReceiver>(kName), nullptr);

    // A new one in the same frame as a removal is a fresh object.
    Engine::GameObject* first = &Proxies().GetOrAddNativeProxy<DialogReceiver>(kName).GetGameObject();
    // No frame is stepped between removal and the new request, so a lookup by name must not hand
    // back the object on its way out. `first` is compared only as an address and must not be
    // dereferenced from here on.
    Proxies().RemoveNativeProxy<DialogReceiver>(kName);
    Engine::GameObject* second = &Proxies().GetOrAddNativeProxy<DialogReceiver>(kName).GetGameObject();
    EXPECT_NE(first, second);
}

TEST_F(ServiceNativeProxyTest, RemovingTheReceiverKeepsAnObjectThatCarriesMore) {
    DialogReceiver& receiver = Proxies().GetOrAddNativeProxy<DialogReceiver>(kName);
    Engine::Ref<Engine::GameObject> object = receiver.GetGameObject();
    // With another component present, removal takes the receiver alone and leaves the object in
    // place.
    object->AddComponent<OtherComponent>();
    EXPECT_TRUE(Proxies().RemoveNativeProxy<DialogReceiver>(kName));
    world.Runtime().Step();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetComponent<DialogReceiver>(), nullptr);
    EXPECT_NE(object->GetComponent<OtherComponent>(), nullptr);
}

}  // namespace
