/*
 * Logs timer starts, timer stops and quit requests in public containers for a test to read back;
 * no real timer runs and nothing quits.
 */
#pragma once

#include "practice/practice_view.h"

#include <set>
#include <vector>

namespace zekutext::testing {

// Records what the practice logic asks of its window.
class FakePracticeView final : public PracticeView {
public:
    void StartTimer(int id, int periodMs) override
    {
        running.insert(id);
        starts.push_back({id, periodMs});
    }
    void StopTimer(int id) override
    {
        running.erase(id);
        stops.push_back(id);
    }
    void PostQuitMessage(int exitCode) override { quitCodes.push_back(exitCode); }

    struct Start {
        int id;
        int periodMs;
    };
    std::vector<Start> starts;
    std::vector<int> stops;
    // Starting an id twice leaves one entry here but two in starts.
    std::set<int> running;
    std::vector<int> quitCodes;
};

} // namespace zekutext::testing
