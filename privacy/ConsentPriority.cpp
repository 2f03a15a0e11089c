/*
 * Finds the first entry of `Order` that a mask overlaps: Analytics with AdvertisingIdentifier
 * gives 1.
 */
#include "privacy/ConsentPriority.h"

namespace Vestra::Privacy {

int32_t ConsentPriority::IndexOf(ConsentType mask) {
    for (size_t i = 0; i < Order.size(); ++i)
        if (Overlaps(mask, Order[i])) return static_cast<int32_t>(i);
    return NotListed;
}

}  // namespace Vestra::Privacy
