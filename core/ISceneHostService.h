#pragma once
#include "engine/core/Routine.h"

namespace Vestra {

// Runs the modules' routines across frames on the framework's persistent scene object.
class ISceneHostService {
public:
    virtual ~ISceneHostService() = default;
    // A routine in game time; an empty handle when the host is not running.
    virtual ::Engine::RoutineHandle StartRoutine(::Engine::Routine routine) = 0;
    virtual void StopRoutine(::Engine::RoutineHandle handle) = 0;
    virtual bool IsRunning() const = 0;
};

}  // namespace Vestra
