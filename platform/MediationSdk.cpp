/*
 * Keeps one slot per run for the newest MediationSdk, filled by the constructor and read by
 * Installed.
 */
#include "platform/MediationSdk.h"

#include "engine/core/Runtime.h"

namespace Platform {

namespace {
// Which mediation SDK the run has.
struct InstalledSdk {
    MediationSdk* sdk = nullptr;
};
}  // namespace

MediationSdk::MediationSdk(Engine::Runtime& runtime) : m_Runtime(runtime) {
    runtime.PerRun<InstalledSdk>().sdk = this;
}

MediationSdk::~MediationSdk() {
    // An older SDK destroyed after a newer one was made must leave the newer one's entry in place.
    if (auto* installed = m_Runtime.TryGetPerRun<InstalledSdk>(); installed && installed->sdk == this)
        installed->sdk = nullptr;
}

MediationSdk* MediationSdk::Installed() {
    InstalledSdk* installed = Engine::CurrentPerRun<InstalledSdk>();
    return installed ? installed->sdk : nullptr;
}

}  // namespace Platform
