#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace PlatformTest {

// Hears the application's pause and resume, as every component does.
struct PauseListener : Engine::Component {
    std::vector<bool>* heard = nullptr;
    void OnApplicationPause(bool paused) override { heard->push_back(paused); }
};

}  // namespace PlatformTest
