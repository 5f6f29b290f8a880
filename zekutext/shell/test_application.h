#pragma once

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace zekutext::testing {

// One QApplication for the whole test program, as Qt wants it.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "zekutext_shell_test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

inline const auto* const kApplicationEnvironment = ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace zekutext::testing
