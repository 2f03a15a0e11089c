#pragma once

namespace Tarvo::Tech {

// A manager owned and started by TarvoSDK.
class ITarvoManager {
public:
    virtual ~ITarvoManager() = default;
    virtual void Init() = 0;
};

}  // namespace Tarvo::Tech
