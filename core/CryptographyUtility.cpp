/*
 * Both MD5 overloads pass their raw bytes to one helper, which hashes them through libcrypto's EVP
 * interface and spells the digest in hexadecimal.
 */
#include "core/CryptographyUtility.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace Vestra {

namespace {

std::string Md5Hex(const void* data, size_t size) {
    // The deleter frees the context on every way out, including the throw below.
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), data, size) != 1 || EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        throw std::runtime_error("CryptographyUtility.MD5: the MD5 digest is not available from libcrypto");
    constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(2 * length, '0');
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first, two characters per byte: 0x3A gives '3' and then 'a'.
        hex[2 * i] = kDigits[digest[i] >> 4];
        hex[2 * i + 1] = kDigits[digest[i] & 0x0F];
    }
    return hex;
}

}  // namespace

std::string CryptographyUtility::MD5(std::string_view text) { return Md5Hex(text.data(), text.size()); }

std::string CryptographyUtility::MD5(std::span<const uint8_t> bytes) { return Md5Hex(bytes.data(), bytes.size()); }

}  // namespace Vestra
