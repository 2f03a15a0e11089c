/*
 * Turns consent answers into names and stored numbers into answers, reading unrecognised values as
 * Unknown so they never pass for a grant.
 */
#include "core/ConsentStatus.h"

namespace Vestra::Privacy {

std::string ToString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Granted: return "Granted";
        case ConsentStatus::Denied: return "Denied";
        case ConsentStatus::Unknown: break;
    }
    return "Unknown";
}

ConsentStatus ConsentStatusFromNumber(int64_t number) {
    // Compared at 64 bits, so 4294967297 reads Unknown instead of being cut down to 1.
    if (number == 1) return ConsentStatus::Granted;
    if (number == 2) return ConsentStatus::Denied;
    return ConsentStatus::Unknown;
}

}  // namespace Vestra::Privacy
