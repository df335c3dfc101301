// Colour, array and list helpers.
#include "helpers/array_extensions.h"
#include "helpers/color_extensions.h"
#include "helpers/list_extensions.h"
#include "support/log_guard.h"

#include "platform/log.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using namespace Vardo::Helpers;

namespace {

using Strings = std::vector<std::string>;

// Checks the helpers for colours, arrays and lists, mostly with tables of index cases. The colour
// helpers return a changed copy, while the array helpers edit through a pointer, which lets a null
// array be tested too. A bad index has to leave the array as it was, and for adding and removing
// it must also log an error. Random picks are judged by counts after a fixed seed, so the results
// repeat from run to run.
TEST(ColorExtensions, ReplaceOneChannelOrAllButAlpha) {
    const Color c(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(ColorExtensions::SetR(c, 1), Color(1, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(ColorExtensions::SetG(c, 1), Color(0.1f, 1, 0.3f, 0.4f));
    EXPECT_EQ(ColorExtensions::SetB(c, 1), Color(0.1f, 0.2f, 1, 0.4f));
    EXPECT_EQ(ColorExtensions::SetA(c, 1), Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(ColorExtensions::ChangeColorExceptA(c, Color(0.7f, 0.8f, 0.9f, 1)),
              Color(0.7f, 0.8f, 0.9f, 0.4f));
}

// For three elements the accepted indices are -1 to 3. Both -1 and 3 append, while 4 and -2 change
// nothing and log an error.
TEST(ArrayExtensions, Add) {
    struct Case {
        int index;
        Strings expected;
        bool logged;
    };
    for (const Case& c : {
             Case{1, {"a", "x", "b", "c"}, false},
             Case{0, {"x", "a", "b", "c"}, false},
             Case{-1, {"a", "b", "c", "x"}, false},
             Case{3, {"a", "b", "c", "x"}, false},
             Case{4, {"a", "b", "c"}, true},
             Case{-2, {"a", "b", "c"}, true},
         }) {
        Log::Capture log;
        // The expectation has to be in place before Add runs, and is set just for the rows that
        // should log.
        if (c.logged)
            testing_support::ExpectError("ArrayExtensions::Add: index " + std::to_string(c.index) +
                                         " outside");
        Strings array{"a", "b", "c"};
        ArrayExtensions::Add(&array, std::string("x"), c.index);
        EXPECT_EQ(array, c.expected) << "index " << c.index;
        EXPECT_EQ(log.Count(LogLevel::Error) > 0, c.logged) << "index " << c.index;
    }
    // With the index left out the element is appended, which also works on an empty array.
    Strings empty;
    ArrayExtensions::Add(&empty, std::string("x"));
    EXPECT_EQ(empty, Strings{"x"});
    // The element type is spelled out because it cannot be deduced from a null pointer.
    ArrayExtensions::Add<std::string>(nullptr, "x", 0);  // a missing array stays missing
}

// The range check applies from two elements up. Index 3 on three elements is refused and logged,
// but index 7 on a single element empties the array without an error, and an empty array is left
// alone silently.
TEST(ArrayExtensions, Remove) {
    struct Case {
        Strings array;
        int index;
        Strings expected;
        bool logged;
    };
    for (const Case& c : {
             Case{{"a", "b", "c"}, 0, {"b", "c"}, false},
             Case{{"a", "b", "c"}, 1, {"a", "c"}, false},
             Case{{"a", "b", "c"}, 2, {"a", "b"}, false},
             Case{{"a", "b", "c"}, 3, {"a", "b", "c"}, true},
             Case{{"a", "b", "c"}, -1, {"a", "b", "c"}, true},
             Case{{"a"}, 0, {}, false},
             Case{{"a"}, 7, {}, false},  // one element goes whatever the index
             Case{{}, 0, {}, false},
         }) {
        Log::Capture log;
        if (c.logged)
            testing_support::ExpectError("ArrayExtensions::Remove: index " +
                                         std::to_string(c.index) + " outside");
        Strings array = c.array;
        ArrayExtensions::Remove(&array, c.index);
        EXPECT_EQ(array, c.expected) << c.array.size() << " elements, index " << c.index;
        EXPECT_EQ(log.Count(LogLevel::Error) > 0, c.logged);
    }
    ArrayExtensions::Remove<int>(nullptr, 0);
}

// One bad index is enough to cancel the swap. With three elements the last valid index is 2, so
// 0<->3 leaves the order as it was.
TEST(ArrayExtensions, Swap) {
    struct Case {
        int from, to;
        Strings expected;
    };
    for (const Case& c : {
             Case{0, 2, {"c", "b", "a"}},
             Case{1, 1, {"a", "b", "c"}},
             Case{0, 3, {"a", "b", "c"}},  // an index equal to the length
             Case{-1, 0, {"a", "b", "c"}},
         }) {
        Strings array{"a", "b", "c"};
        ArrayExtensions::Swap(&array, c.from, c.to);
        EXPECT_EQ(array, c.expected) << c.from << "<->" << c.to;
    }
    ArrayExtensions::Swap<int>(nullptr, 0, 1);
}

TEST(ArrayExtensions, GetRandomElementIsUniformOverItsRange) {
    Random::InitState(3);
    const std::vector<int> two{10, 20};
    int tens = 0;
    // The comparison adds 1 for each 10 drawn. About 1000 of 2000 are expected with a standard
    // deviation near 22, so the limits of 850 and 1150 leave more than six deviations on both
    // sides.
    for (int i = 0; i < 2000; ++i) tens += ArrayExtensions::GetRandomElement(&two) == 10;
    EXPECT_GT(tens, 850);
    EXPECT_LT(tens, 1150);

    const std::vector<int> one{42};
    EXPECT_EQ(ArrayExtensions::GetRandomElement(&one), 42);

    // The values equal their own indices, so a drawn value can be used directly as the index of
    // its counter.
    const std::vector<int> five{0, 1, 2, 3, 4};
    int seen[5] = {};
    for (int i = 0; i < 1000; ++i) ++seen[ArrayExtensions::GetRandomElement(&five, 1, 3)];
    EXPECT_EQ(seen[0] + seen[4], 0) << "from and to are inclusive bounds";
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[3], 0);
}

TEST(ArrayExtensions, NothingToChooseYieldsNone) {
    const std::vector<std::string> empty;
    const std::vector<int> three{1, 2, 3};
    // "None" is the empty value of the element type: an empty string here, 0 for the integers
    // below.
    EXPECT_EQ(ArrayExtensions::GetRandomElement<std::string>(nullptr), "");
    EXPECT_EQ(ArrayExtensions::GetRandomElement(&empty), "");
    // Created after the null and empty picks, so the two counted errors belong to the bad ranges:
    // 2..5 runs past the last index 2, and 2..1 is reversed.
    Log::Capture log;
    testing_support::ExpectError("ArrayExtensions::GetRandomElement: range 2..5 outside 0..2");
    testing_support::ExpectError("ArrayExtensions::GetRandomElement: range 2..1 outside 0..2");
    EXPECT_EQ(ArrayExtensions::GetRandomElement(&three, 2, 5), 0);
    EXPECT_EQ(ArrayExtensions::GetRandomElement(&three, 2, 1), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);

    EXPECT_TRUE(ArrayExtensions::IsNullOrEmpty<int>(nullptr));
    EXPECT_TRUE(ArrayExtensions::IsNullOrEmpty(&empty));
    EXPECT_FALSE(ArrayExtensions::IsNullOrEmpty(&three));
}

// Lists are passed by reference rather than by pointer, so temporaries work and there is no null
// case. An empty list gives 0.
TEST(ListExtensions, GetRandomElement) {
    Random::InitState(5);
    const std::vector<int> two{1, 2};
    int ones = 0;
    for (int i = 0; i < 2000; ++i) ones += ListExtensions::GetRandomElement(two) == 1;
    EXPECT_GT(ones, 850);
    EXPECT_LT(ones, 1150);
    EXPECT_EQ(ListExtensions::GetRandomElement(std::vector<int>{7}), 7);
    EXPECT_EQ(ListExtensions::GetRandomElement(std::vector<int>{}), 0);
    // The second argument is the first index that may be drawn. Starting at 2 leaves just the last
    // element, so the result is certain whatever the seed.
    EXPECT_EQ(ListExtensions::GetRandomElement(std::vector<int>{1, 2, 3}, 2), 3);
}

}  // namespace
