/*
 * Sends host failure messages to ADD_FAILURE and runs verifyDone on destruction.
 */
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

namespace testing_support {

TestHost::TestHost() {
    setFailureHandler([](const std::string& message) { ADD_FAILURE() << message; });
}

TestHost::~TestHost() { verifyDone(); }

} // namespace testing_support
