#pragma once

#include <cstddef>
#include <cstdint>

// A pseudo-random sequence that follows from the fuzz input: the keystrokes of a scripted learner
// change with every mutation, and a saved input replays exactly.
class InputRandom {
public:
    InputRandom(const std::uint8_t* data, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i) state_ = (state_ ^ data[i]) * 0x100000001B3ull; // FNV-1a
        if (state_ == 0) state_ = 1;
    }

    std::uint32_t Next()
    {
        state_ ^= state_ >> 12; // xorshift64*
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
    }
    // 0 to n - 1; n must not be 0.
    std::uint32_t Below(std::uint32_t n) { return Next() % n; }
    bool Percent(std::uint32_t chance) { return Below(100) < chance; }

private:
    std::uint64_t state_ = 0xCBF29CE484222325ull;
};
