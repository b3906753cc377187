#include "console/failure.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tallybox {
namespace {

// The fatal error's message names the line that raised the failure, not a
// line inside the failure's own code.
TEST(Failure, CarriesTheLineOfTheStatementThatRaisedIt) {
    const int raised_on = __LINE__ + 2;
    try {
        throw Failure(error::DeviceFault);
    } catch (const Failure& f) {
        EXPECT_EQ(f.code, error::DeviceFault);
        EXPECT_EQ(f.where.line(), static_cast<std::uint_least32_t>(raised_on));
        EXPECT_TRUE(std::string_view(f.where.file_name()).ends_with("failure_test.cpp")) << f.where.file_name();
    }
}

}  // namespace
}  // namespace tallybox
