// One QApplication for the whole STP test program (offscreen), and the time zone the STP tests
// are written for: the file names and generated times depend on both.
#include <QApplication>

#include "platform/ui/PlatformNoise.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

class StpTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("TZ", "Australia/Sydney", 1);
        tzset();
        kvt::quietPlatformNoise();
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "stp_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new StpTestEnvironment);

} // namespace
