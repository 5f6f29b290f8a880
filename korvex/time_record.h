#pragma once

#include "file_layer.h"
#include "forms/component.h"
#include "platform/platform.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace korvex {

constexpr std::size_t kTimeRecordSize = 2136;
constexpr const char* kTimeRecordFileName = "Korvex.bin";

// Members of `rows`: the keyboard rows the form-position lesson drills.
constexpr std::uint8_t rowNumber = 1u << 0;
constexpr std::uint8_t rowHome = 1u << 1;
constexpr std::uint8_t rowUpper = 1u << 2;
constexpr std::uint8_t rowLower = 1u << 3;

constexpr int kFingerColourCount = 10;
constexpr int kThumbFinger = 8; // the space bar's colour
constexpr Colour kDefaultFingerColour = 0x00FFFFFF;

struct TKeyStat {
    std::int32_t trials = 0;
    std::int32_t misses = 0;
};

// Everything the trainer remembers between runs; stored as a 2136-byte little-endian image.
struct TTimeRecord {
    std::int32_t level = 0;                  // 0 初級, 1 中級, 2 上級
    std::array<std::uint8_t, 4> reserved4{}; // offset 4, carried through
    std::array<Colour, kFingerColourCount> fingerColor{};
    std::uint8_t rows = 0;
    std::uint8_t guide = 0;
    std::array<std::uint8_t, 2> padding50{}; // offset 50, carried through
    std::int32_t totalChars = 0;
    std::int32_t reserved56 = 0; // cleared with the statistics, never read
    std::int32_t totalMisses = 0;
    std::int32_t textLength = 0;
    std::int32_t textWords = 0;
    std::int32_t runMisses = 0;
    float fastestSpeed = 0.0f; // characters per second
    float averageSpeed = 0.0f;
    float lastSpeed = 0.0f;
    std::array<TKeyStat, 256> keyStats{};
};

using TimeRecordImage = std::array<std::uint8_t, kTimeRecordSize>;

// The file image of the record, whatever the byte order of the host.
TimeRecordImage SerializeTimeRecord(const TTimeRecord& record);
TTimeRecord DeserializeTimeRecord(const TimeRecordImage& image);

// Default settings and cleared statistics; the reserved and padding bytes stay as they are.
void InitTimeRecord(TTimeRecord& record);
// Clears totals, speeds and per-key statistics; keeps the settings.
void ResetStatistics(TTimeRecord& record);

// Reads Korvex.bin from the current directory; a missing file gives the defaults silently, a short
// one the defaults after a message.
void LoadTimeRecord(TTimeRecord& record, FileLayer& files, Platform& platform);
// Replaces the first 2136 bytes of Korvex.bin by the record, creating the file when missing; the
// old file stays whole until the new one is complete on disk.
void SaveTimeRecord(const TTimeRecord& record, FileLayer& files, Platform& platform);

// Adds to a 32-bit counter the way the stored counters always have: wrapping at the limits.
inline void AddToCount(std::int32_t& counter, std::int32_t amount)
{
    counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + static_cast<std::uint32_t>(amount));
}

} // namespace korvex
