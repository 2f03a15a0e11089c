/*
 * Keeps two text values that a native plug-in sends as named messages. Awake ties the message
 * names to the handlers, so it must run before an answer can be taken. The handlers write to state
 * shared by the run, and the static getters read it from there.
 */
#include "publisher_sdk/FirebaseManager.h"

#include "engine/base/Log.h"
#include "publisher_sdk/FirebaseBinding.h"

std::string FirebaseManager::AppInstanceId() {
    ClassState* state = State();
    return state ? state->appInstanceId : std::string();
}

std::string FirebaseManager::FirebaseInstallationAuthToken() {
    ClassState* state = State();
    return state ? state->installationAuthToken : std::string();
}

void FirebaseManager::RequestFirebaseAuthToken() {
    Quillon::HyperCasual::FirebaseBinding::RequestFirebaseInstallationAuthToken();
}

void FirebaseManager::Awake() {
    RegisterMessage("AppInstanceIdReceived", [this](const std::string& value) { AppInstanceIdReceived(value); });
    RegisterMessage("FirebaseInstallationAuthTokenReceived",
                    [this](const std::string& value) { FirebaseInstallationAuthTokenReceived(value); });
}

void FirebaseManager::AppInstanceIdReceived(const std::string& value) {
    if (value.empty()) {
        Engine::Log::Warning("FirebaseManager: the app instance id arrived empty; ignored");
        return;
    }
    OwnState().appInstanceId = value;
}

void FirebaseManager::FirebaseInstallationAuthTokenReceived(const std::string& value) {
    if (value.empty()) {
        Engine::Log::Warning("FirebaseManager: the installation token arrived empty; ignored");
        return;
    }
    ClassState& state = OwnState();
    state.installationAuthToken = value;
    // The token is stored before the event fires, so a listener that calls
    // FirebaseInstallationAuthToken() already reads the new one.
    state.authTokenReceived.Invoke(value);
}
