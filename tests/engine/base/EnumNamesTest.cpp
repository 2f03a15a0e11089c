/*
 * Checks a constexpr table that turns enum values into names and back, for an enum with
 * consecutive values and for one with gaps, a negative value and a one-byte type. Lookups that
 * find nothing give a fallback name in one direction and an empty result in the other.
 */
#include <gtest/gtest.h>

#include "engine/base/EnumNames.h"

namespace {

enum class Dense { A = 0, B = 1, C = 2 };
enum class Sparse : int8_t { Low = -3, High = 40 };

constexpr auto kDense = Engine::MakeEnumNames<Dense>("letter", {{"A", Dense::A}, {"B", Dense::B}, {"C", Dense::C}});
// The last argument replaces the fallback name; kDense leaves it out and gets "UNKNOWN".
constexpr auto kSparse = Engine::MakeEnumNames<Sparse>("level", {{"Low", Sparse::Low}, {"High", Sparse::High}}, "NONE");

// The table is usable at compile time, so a name can size or key a constant.
static_assert(kDense.ToName(Dense::C) == "C");
static_assert(kSparse.Parse("High") == Sparse::High);

}  // namespace

TEST(EnumNames, ReadsBothWaysForDenseAndSparseTables) {
    for (Dense d : kDense.Values()) EXPECT_EQ(kDense.Parse(kDense.ToName(d)), d);
    EXPECT_EQ(kSparse.ToName(Sparse::Low), "Low");
    EXPECT_EQ(kSparse.ToName(Sparse::High), "High");
    EXPECT_EQ(kSparse.FromValue(-3), Sparse::Low);
    EXPECT_EQ(kDense.FromValue(2), Dense::C);
}

TEST(EnumNames, ValuesOutsideTheTableHaveTheFallbackAndNoMember) {
    EXPECT_EQ(kDense.ToName(static_cast<Dense>(7)), "UNKNOWN");
    EXPECT_EQ(kSparse.ToName(static_cast<Sparse>(0)), "NONE");
    EXPECT_FALSE(kDense.Contains(static_cast<Dense>(3)));
    EXPECT_TRUE(kSparse.Contains(Sparse::High));
    // Names must match exactly: another case, an empty name or a trailing space finds nothing.
    for (std::string_view name : {"a", "", "D", "A "}) EXPECT_FALSE(kDense.Parse(name)) << name;
    for (int64_t value : {int64_t{-1}, int64_t{3}, int64_t{40} + (int64_t{1} << 32)}) EXPECT_FALSE(kDense.FromValue(value)) << value;
    // 40 + 256 is 296, which cut down to int8_t would be 40, the value of High. The number must
    // therefore be checked at full width before it is converted.
    EXPECT_FALSE(kSparse.FromValue(40LL + 256));  // no wrap into the underlying type
}

TEST(EnumNames, ListsItsMembersForMessages) {
    EXPECT_EQ(kDense.List(), "A, B, C");
    EXPECT_EQ(kSparse.Noun(), "level");
    EXPECT_EQ(kDense.Size(), 3u);
}
