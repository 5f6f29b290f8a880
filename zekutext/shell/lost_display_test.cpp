#include "lost_display.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace zekutext {
namespace {

// Two threads find the display gone at once: the one that comes second must not return (after
// which Qt ends the process) while the first is still writing the records.
TEST(OnceAndWholeTest, ASecondThreadReturnsOnlyAfterTheFirstHasDoneTheStep)
{
    OnceAndWhole exitStep;
    std::promise<void> started;
    std::promise<void> secondReturned;
    std::future<void> secondReturnedSoon = secondReturned.get_future();
    std::atomic<bool> stepDone{false};
    std::atomic<int> steps{0};

    std::thread first([&] {
        EXPECT_TRUE(exitStep.Run([&] {
            ++steps;
            started.set_value();
            // A second caller that does not wait ends the step's time here at once.
            secondReturnedSoon.wait_for(std::chrono::milliseconds(500));
            stepDone = true;
        }));
    });
    started.get_future().wait();
    bool doneWhenSecondReturned = false;
    std::thread second([&] {
        EXPECT_FALSE(exitStep.Run([&] { ++steps; }));
        doneWhenSecondReturned = stepDone;
        secondReturned.set_value();
    });
    first.join();
    second.join();
    EXPECT_TRUE(doneWhenSecondReturned);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(exitStep.Run([&] { ++steps; }));
    EXPECT_EQ(steps, 1);
}

// A warning logged while the records are written comes back on the same thread: waiting there for
// the step to finish would never end.
TEST(OnceAndWholeTest, TheThreadThatRunsTheStepReturnsAtOnceFromInsideIt)
{
    struct Shared {
        OnceAndWhole exitStep;
        int steps = 0;
        bool innerRan = true;
        std::promise<bool> outerRan;
    };
    auto shared = std::make_shared<Shared>();
    std::future<bool> outerRan = shared->outerRan.get_future();
    // Detached, so that a step waiting on itself hangs its own thread and not the test.
    std::thread([shared] {
        shared->outerRan.set_value(shared->exitStep.Run([&] {
            ++shared->steps;
            shared->innerRan = shared->exitStep.Run([&] { ++shared->steps; });
        }));
    }).detach();
    ASSERT_EQ(outerRan.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the step waited on itself";
    EXPECT_TRUE(outerRan.get());
    EXPECT_FALSE(shared->innerRan);
    EXPECT_EQ(shared->steps, 1);
}

} // namespace
} // namespace zekutext
