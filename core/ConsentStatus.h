#pragma once
#include <cstdint>
#include <string>

namespace Vestra::Privacy {

// What the player answered for one consent type; stored as its number.
enum class ConsentStatus : int32_t {
    Unknown = 0,
    Granted = 1,
    Denied = 2,
};

// The member's name; a number outside the members as "Unknown".
std::string ToString(ConsentStatus status);
// A stored number as a status: anything outside 0..2 reads Unknown.
ConsentStatus ConsentStatusFromNumber(int64_t number);

}  // namespace Vestra::Privacy
