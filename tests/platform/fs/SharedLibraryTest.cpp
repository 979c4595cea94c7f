/*
 * Opens the C maths library through SharedLibrary and checks that a declared function comes back
 * typed and callable, while a missing function or a missing library yields null and a problem text
 * naming what was not found.
 */
#include "platform/fs/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kvt {
namespace {

// The C maths library stands in for a library opened when first needed.
struct MathLibrary {
    SharedLibrary library{"libm.so.6"};
    KVT_LIBRARY_FUNCTION(cos)
};

TEST(SharedLibraryTest, FunctionsComeTypedFromTheLibraryAndWhatIsMissingIsNamed)
{
    MathLibrary maths;
    EXPECT_EQ(maths.library.problem(), "");
    ASSERT_NE(maths.cos, nullptr);
    EXPECT_DOUBLE_EQ(maths.cos(0.0), 1.0);

    EXPECT_EQ(maths.library.function<double(double)>("no_such_function"), nullptr);
    EXPECT_EQ(maths.library.problem(), "the library libm.so.6 has no function no_such_function");

    SharedLibrary missing("libkvt-no-such-library.so.1");
    EXPECT_EQ(missing.function<double(double)>("cos"), nullptr);
    // rfind starting at 0 is a prefix test, so whatever follows the colon is not compared.
    EXPECT_EQ(missing.problem().rfind("the library libkvt-no-such-library.so.1 cannot be loaded: ", 0), 0u)
        << missing.problem();
}

} // namespace
} // namespace kvt
