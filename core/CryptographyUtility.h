#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Vestra {

// Digests as lower-case hexadecimal text.
class CryptographyUtility {
public:
    // MD5 (RFC 1321) of the text's UTF-8 bytes: 32 hexadecimal digits.
    static std::string MD5(std::string_view text);
    static std::string MD5(std::span<const uint8_t> bytes);
};

}  // namespace Vestra
