// Any bytes as zekutext.spd: the import never fails badly, every run it makes is a well-formed
// imported zekutext run in UTF-8, oldest first, and a bounded import keeps the newest of them.
#include "fuzz_check.h"
#include "history/best_log_import.h"
#include "common/cp932.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace history;
    const std::vector<Run> runs = ParseBestLog(std::string_view(reinterpret_cast<const char*>(data), size));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        FUZZ_CHECK(run.imported && run.program == Program::Zekutext, "an imported zekutext run");
        FUZZ_CHECK(!run.name.empty() && trainers::IsUtf8(run.name), "a UTF-8 name");
        FUZZ_CHECK(run.characters >= 0 && run.speed >= 0 && run.seconds >= 0, "no negative counts");
        FUZZ_CHECK(run.startLocal.size() >= 25 && run.startLocal[10] == 'T', "an ISO 8601 local time");
        FUZZ_CHECK(i == 0 || runs[i - 1].startUtc <= run.startUtc, "oldest first");
    }
    const std::size_t limit = size == 0 ? 0 : data[0] % 8;
    const std::vector<Run> newest = ParseBestLog(std::string_view(reinterpret_cast<const char*>(data), size),
                                                 std::numeric_limits<std::int64_t>::max(), limit);
    const std::size_t kept = std::min(limit, runs.size());
    FUZZ_CHECK(newest.size() == kept, "as many as the bound lets in");
    FUZZ_CHECK(std::equal(newest.begin(), newest.end(), runs.end() - static_cast<std::ptrdiff_t>(kept)),
               "the newest ones");
    return 0;
}
