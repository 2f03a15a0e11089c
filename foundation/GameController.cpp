/*
 * Explicitly instantiates the manager template for GameController, using the member definitions
 * from the .inl.
 */
#include "foundation/GameController.h"

#include "foundation/TarvoGameManager.inl"

namespace Tarvo::Tech {

template class TarvoGameManager<GameController>;

}  // namespace Tarvo::Tech
