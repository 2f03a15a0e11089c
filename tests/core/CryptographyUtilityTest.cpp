/*
 * Checks the MD5 helper against the standard's test vectors, and checks that its text and byte
 * overloads give the same digest for the same bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/CryptographyUtility.h"

using Vestra::CryptographyUtility;

namespace {

TEST(CryptographyUtilityTest, Md5OfTheRfc1321TestSuite) {
    // The last two inputs, of 62 and 80 bytes, need a second 64-byte block once padding is added;
    // the shorter ones fit in one.
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CryptographyUtility::MD5(std::string_view(text)), digest);
        const std::string s(text);
        EXPECT_EQ(CryptographyUtility::MD5(std::vector<uint8_t>(s.begin(), s.end())), digest);
    }
}

TEST(CryptographyUtilityTest, TextIsDigestedAsUtf8AndBytesAsGiven) {
    // "é" is C3 A9 in UTF-8.
    EXPECT_EQ(CryptographyUtility::MD5(std::string_view("é")),
              CryptographyUtility::MD5(std::vector<uint8_t>{0xC3, 0xA9}));
    const std::vector<uint8_t> withZero{'a', 0, 'b'};
    EXPECT_NE(CryptographyUtility::MD5(withZero), CryptographyUtility::MD5(std::string_view("ab")));
    // The explicit length of 3 is needed: built from the literal alone, the view would stop at the
    // zero byte and hold only "a".
    EXPECT_EQ(CryptographyUtility::MD5(std::string_view("a\0b", 3)), CryptographyUtility::MD5(withZero));
}

}  // namespace
