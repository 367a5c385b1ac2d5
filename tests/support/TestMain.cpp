#include <gtest/gtest.h>

#include "platform/Log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests read the log through taps; the console only shows errors.
    Platform::Log::SetConsoleLevel(Platform::LogLevel::Error);
    return RUN_ALL_TESTS();
}
