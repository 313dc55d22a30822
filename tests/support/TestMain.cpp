#include "engine/core/LeakCheck.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

// Under the leak checker: the system libraries' lifelong allocations are theirs, not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return engine::kSystemLeakSuppressions;
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Tests capture what they expect to see; the console only shows errors.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    return RUN_ALL_TESTS();
}
