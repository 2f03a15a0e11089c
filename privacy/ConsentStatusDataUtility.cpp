/*
 * Builds the storage key from the fixed prefix and ToString's name.
 */
#include "privacy/ConsentStatusDataUtility.h"

namespace Vestra::Privacy {

std::string ConsentStatusDataUtility::GetConsentStatusKey(ConsentType type) { return KEY_PREFIX + ToString(type); }

}  // namespace Vestra::Privacy
