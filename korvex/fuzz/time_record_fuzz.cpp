// Korvex.bin as the trainer reads it at start: any bytes at all. A record that loads must save and
// load again unchanged, and its image must be the file's first 2136 bytes.
#include "fuzz/memory_file_layer.h"
#include "testing/scripted_platform.h"
#include "time_record.h"

#include "fuzz_check.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace korvex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string file(reinterpret_cast<const char*>(data), size);
    fuzzing::MemoryFileLayer files;
    files.Put(kTimeRecordFileName, file);
    testing::ScriptedPlatform platform;

    TTimeRecord record;
    LoadTimeRecord(record, files, platform);
    const TimeRecordImage image = SerializeTimeRecord(record);
    // A file longer than the record counts as whole too; its extra bytes matter only after the
    // save below.
    if (size >= kTimeRecordSize) {
        FUZZ_CHECK(platform.messages.empty(), "a whole record loads silently");
        FUZZ_CHECK(std::memcmp(image.data(), data, image.size()) == 0, "the record is the file's first 2136 bytes");
    } else {
        FUZZ_CHECK(platform.messages.size() == 1, "a short record is reported once");
        // The reset works on a copy, so record stays as loaded for the save that follows.
        TTimeRecord defaults = record;
        InitTimeRecord(defaults);
        FUZZ_CHECK(SerializeTimeRecord(defaults) == image, "a short record gives the defaults");
    }

    SaveTimeRecord(record, files, platform);
    const std::string saved = files.Get(kTimeRecordFileName).value_or("");
    // A 10-byte input grows to 2136 bytes and one of 3000 stays at 3000. A file missing after the
    // save reads as an empty string and fails here, before the memcmp that needs image.size()
    // bytes.
    FUZZ_CHECK(saved.size() == std::max(size, kTimeRecordSize), "a save keeps the file's length");
    FUZZ_CHECK(std::memcmp(image.data(), saved.data(), image.size()) == 0, "a save writes the record's image");
    // The size test comes first because compare throws when its start lies past the end of file,
    // as it would for a short input.
    FUZZ_CHECK(size <= kTimeRecordSize || saved.compare(kTimeRecordSize, std::string::npos, file, kTimeRecordSize) == 0,
               "the bytes after the record stay");

    // A short input has already left one message, so the second load is judged by the count not
    // growing rather than by an empty list.
    const std::size_t messages = platform.messages.size();
    TTimeRecord again;
    LoadTimeRecord(again, files, platform);
    FUZZ_CHECK(platform.messages.size() == messages, "a saved record loads silently");
    FUZZ_CHECK(SerializeTimeRecord(again) == image, "a saved record loads unchanged");
    return 0;
}
