#pragma once

#include <functional>

namespace trainer_testing {

// The steps of a save a faulty file layer counts (an open, a write, a flush, a close, a rename),
// and the one of them that fails.
struct FailingSteps {
    int failAtStep = 0;              // 1-based; 0 fails none
    std::function<void(int)> onStep; // called before every step with its number
    int steps = 0;                   // steps taken so far

    // Counts one step; true when this step is to fail.
    bool Fails()
    {
        ++steps;
        if (onStep) onStep(steps);
        return steps == failAtStep;
    }
};

} // namespace trainer_testing
