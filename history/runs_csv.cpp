#include "history/runs_csv.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>

namespace history {
namespace {

void AppendField(std::string& out, std::string_view field)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

template <typename Number> void AppendNumber(std::string& out, Number value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

} // namespace

std::string RunsCsv(const std::vector<Run>& runs)
{
    std::string out = "start_local,start_utc,program,kind,name,title,seconds,characters,misses,speed,aborted,"
                      "imported\r\n";
    for (const Run& run : runs) {
        AppendField(out, run.startLocal);
        out += ',';
        out += UtcTimeText(run.startUtc);
        out += ',';
        out += ProgramText(run.program);
        out += ',';
        out += RunKindText(run.kind);
        out += ',';
        AppendField(out, run.name);
        out += ',';
        AppendField(out, run.title);
        out += ',';
        AppendNumber(out, run.seconds);
        out += ',';
        AppendNumber(out, run.characters);
        out += ',';
        AppendNumber(out, run.misses);
        out += ',';
        AppendNumber(out, run.speed);
        out += run.aborted ? ",1," : ",0,";
        out += run.imported ? "1\r\n" : "0\r\n";
    }
    return out;
}

bool WriteRunsCsv(const std::string& path, const std::vector<Run>& runs, std::string& error)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    const std::string csv = RunsCsv(runs);
    file.write(csv.data(), static_cast<std::streamsize>(csv.size()));
    file.close();
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace history
