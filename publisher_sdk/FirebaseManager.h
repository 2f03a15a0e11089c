#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Runtime.h"

// The receiver of the native analytics plug-in's answers (scene object "FirebaseManager"): the
// analytics instance id, which the attribution provider takes as its customer user id, and the
// installation token. The class-level values and event belong to the running runtime, so a
// restart starts without them. Main thread only.
class FirebaseManager : public Engine::Component {
public:
    static constexpr const char* OBJECT_NAME = "FirebaseManager";

    // "" until the plug-in's answer arrives.
    static std::string AppInstanceId();
    static std::string FirebaseInstallationAuthToken();
    static Engine::Event<const std::string&>& FirebaseAuthTokenReceived() { return RunState().authTokenReceived; }
    // The answer arrives later at FirebaseInstallationAuthTokenReceived.
    static void RequestFirebaseAuthToken();

    void Awake() override;

    // Messages the plug-in sends by name. An empty answer carries nothing and is not kept.
    void AppInstanceIdReceived(const std::string& value);
    void FirebaseInstallationAuthTokenReceived(const std::string& value);

private:
    struct ClassState {
        std::string appInstanceId;
        std::string installationAuthToken;
        Engine::Event<const std::string&> authTokenReceived;
    };
    static ClassState* State() { return Engine::CurrentPerRun<ClassState>(); }
    static ClassState& RunState() { return Engine::RequireCurrentPerRun<ClassState>("FirebaseManager"); }
    ClassState& OwnState() { return GetRuntime().PerRun<ClassState>(); }
};
