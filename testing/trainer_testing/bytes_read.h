#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace trainer_testing {

// The bytes this process has read from files so far, as the kernel counts them ("rchar" of
// /proc/self/io), so the difference over a call is what the call read, through any layer.
inline std::uint64_t BytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    ADD_FAILURE() << "the system keeps no count of the bytes read";
    return 0;
}

} // namespace trainer_testing
