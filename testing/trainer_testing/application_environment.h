#pragma once

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace trainer_testing {

// One QApplication for the whole test program, as Qt wants it, gone before the program's static
// objects are. A test program includes this header once to have it.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "trainer_test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] inline ::testing::Environment* const kApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

} // namespace trainer_testing
