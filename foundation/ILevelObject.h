#pragma once
#include "engine/core/Component.h"

namespace Tarvo::Tech {

class GameConstant;

// A piece of a level: the root component of a level object template, built after it is placed.
class ILevelObject : public Engine::Component {
public:
    virtual void Build(const GameConstant& gameConstant) = 0;
};

}  // namespace Tarvo::Tech
