#pragma once
#include "foundation/ILevelObject.h"

namespace Tarvo::Tech {

// A level object that needs nothing beyond its placement.
class BasicLevelObject : public ILevelObject {
public:
    void Build(const GameConstant&) override {}
};

}  // namespace Tarvo::Tech
