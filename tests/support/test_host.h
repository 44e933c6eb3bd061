#pragma once

// A script host for tests: a surprise or an answer left unused fails the running test.

#include "platform/script_host.h"

namespace testing_support {

class TestHost : public platform::ScriptHost {
public:
    TestHost();
    ~TestHost() override;
};

} // namespace testing_support
