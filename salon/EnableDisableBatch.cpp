/*
 * Sets the active state of each object in a list, skipping empty references, so a list with gaps
 * is handled to its end.
 */
#include "salon/EnableDisableBatch.h"

namespace Tarvo::Tech {

void EnableDisableBatch::enableBatch(const std::vector<Engine::Ref<Engine::GameObject>>& objects) {
    for (const auto& object : objects)
        if (object) object->SetActive(true);
}

void EnableDisableBatch::disableBatch(const std::vector<Engine::Ref<Engine::GameObject>>& objects) {
    for (const auto& object : objects)
        if (object) object->SetActive(false);
}

}  // namespace Tarvo::Tech
