// Any bytes as zekutext.sei: loading never fails badly, and what is saved reads back the same
// (load, save, load, save gives the same bytes).
#include "practice/record_files.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zekutext;
    TextRecords first;
    PracticeTotals firstTotals;
    LoadRecordBytes(std::string_view(reinterpret_cast<const char*>(data), size), first, firstTotals);
    const std::string saved = RecordFileBytes(first, firstTotals, firstTotals.runStart);

    TextRecords second;
    PracticeTotals secondTotals;
    if (LoadRecordBytes(saved, second, secondTotals) != 1) std::abort();
    if (RecordFileBytes(second, secondTotals, secondTotals.runStart) != saved) std::abort();
    return 0;
}
