// Runs made from any bytes (texts of any valid UTF-8, numbers of any bits): their CSV reads back
// with a strict RFC 4180 reader into the same fields, and no field a spreadsheet would take for a
// formula is left as it was: a text that begins with = + - @ TAB or CR comes back quoted with a '
// before it, and the number columns hold plain numbers.
#include "fuzz_check.h"
#include "history/history_stats.h"
#include "history/runs_csv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using history::Run;

// The input read from the front; past its end every byte is 0.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return at_ >= size_; }
    std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
    template <typename Value> Value Take()
    {
        unsigned char raw[sizeof(Value)] = {};
        for (unsigned char& byte : raw) byte = Next();
        Value value;
        std::memcpy(&value, raw, sizeof value);
        return value;
    }

    // Up to 31 characters: a byte below 0x80 is that ASCII character (= + - @ TAB CR LF " , ' among
    // them), a higher one starts a code point of two to four UTF-8 bytes.
    std::string Text()
    {
        std::string text;
        for (int length = Next() % 32; length > 0; --length) {
            const std::uint8_t lead = Next();
            if (lead < 0x80) {
                text += static_cast<char>(lead);
                continue;
            }
            std::uint32_t code = (static_cast<std::uint32_t>(lead & 0x7F) << 16 | Next() << 8 | Next()) % 0x110000;
            if (code < 0x80) code += 0x80;
            if (code >= 0xD800 && code < 0xE000) code -= 0x800; // no surrogates
            AppendUtf8(text, code);
        }
        return text;
    }

private:
    static void AppendUtf8(std::string& out, std::uint32_t code)
    {
        if (code < 0x800) {
            out += static_cast<char>(0xC0 | code >> 6);
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | code >> 18);
            out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        }
        out += static_cast<char>(0x80 | (code & 0x3F));
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

struct Field {
    std::string value;
    bool quoted = false;
};
using Record = std::vector<Field>;

// RFC 4180 to the letter: every record ends in CR LF; a field is quoted ("" for a quote inside)
// or holds no quote, comma, CR or LF. Anything else is no CSV.
std::optional<std::vector<Record>> ReadStrictCsv(std::string_view text)
{
    std::vector<Record> records;
    std::size_t at = 0;
    Record record;
    while (at < text.size()) {
        Field field;
        if (text[at] == '"') {
            field.quoted = true;
            for (++at;; ++at) {
                if (at >= text.size()) return std::nullopt;
                if (text[at] != '"') {
                    field.value += text[at];
                } else if (at + 1 < text.size() && text[at + 1] == '"') {
                    field.value += '"';
                    ++at;
                } else {
                    ++at;
                    break;
                }
            }
        } else {
            while (at < text.size() && text[at] != ',' && text[at] != '\r') {
                if (text[at] == '"' || text[at] == '\n') return std::nullopt;
                field.value += text[at++];
            }
        }
        record.push_back(std::move(field));
        if (text.substr(at, 1) == ",") {
            ++at;
        } else if (text.substr(at, 2) == "\r\n") {
            at += 2;
            records.push_back(std::move(record));
            record.clear();
        } else {
            return std::nullopt;
        }
    }
    if (!record.empty()) return std::nullopt;
    return records;
}

bool StartsLikeAFormula(std::string_view value)
{
    return !value.empty() && std::string_view("=+-@\t\r").find(value.front()) != std::string_view::npos;
}

// What a text field must read back as.
bool TextCameBack(const Field& field, const std::string& original)
{
    if (!StartsLikeAFormula(original)) return field.value == original;
    return field.quoted && field.value == "'" + original;
}

// Digits with an optional sign, fraction and exponent: what a spreadsheet reads as a number.
bool IsPlainNumber(std::string_view value)
{
    std::size_t at = value.starts_with('-') ? 1 : 0;
    auto digits = [&] {
        const std::size_t from = at;
        while (at < value.size() && value[at] >= '0' && value[at] <= '9') ++at;
        return at > from;
    };
    if (!digits()) return false;
    if (at < value.size() && value[at] == '.' && (++at, !digits())) return false;
    if (at < value.size() && value[at] == 'e') {
        ++at;
        if (at < value.size() && (value[at] == '+' || value[at] == '-')) ++at;
        if (!digits()) return false;
    }
    return at == value.size();
}

template <typename Number> bool NumberCameBack(const Field& field, Number original)
{
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(original)) {
            const std::string_view text = field.value;
            return text == "inf" || text == "nan" || (field.quoted && (text == "'-inf" || text == "'-nan"));
        }
    }
    if (field.quoted || !IsPlainNumber(field.value)) return false;
    Number back{};
    const char* end = field.value.data() + field.value.size();
    const auto result = std::from_chars(field.value.data(), end, back);
    return result.ec == std::errc() && result.ptr == end && back == original;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes bytes(data, size);
    std::vector<Run> runs;
    while (!bytes.AtEnd() && runs.size() < 64) {
        Run run;
        run.startUtc = bytes.Take<std::int64_t>();
        run.startLocal = bytes.Text();
        run.program = bytes.Next() % 2 ? history::Program::Zekutext : history::Program::Korvex;
        run.kind = static_cast<history::RunKind>(bytes.Next() % 3);
        run.name = bytes.Text();
        run.title = bytes.Text();
        run.seconds = bytes.Take<double>();
        run.characters = bytes.Take<int>();
        run.misses = bytes.Take<int>();
        run.speed = bytes.Take<double>();
        const std::uint8_t flags = bytes.Next();
        run.aborted = flags & 1;
        run.imported = flags & 2;
        runs.push_back(std::move(run));
    }

    const std::string csv = history::RunsCsv(runs);
    const std::optional<std::vector<Record>> records = ReadStrictCsv(csv);
    FUZZ_CHECK(records.has_value(), "the CSV is RFC 4180");
    FUZZ_CHECK(records->size() == runs.size() + 1, "a header and a record per run");
    const std::string header = "start_local,start_utc,program,kind,name,title,seconds,characters,misses,"
                               "accuracy_right_of_all_keystrokes,speed,aborted,imported";
    std::string readHeader;
    for (const Field& field : records->front()) readHeader += (readHeader.empty() ? "" : ",") + field.value;
    FUZZ_CHECK(readHeader == header, "the header");

    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        const Record& record = (*records)[i + 1];
        FUZZ_CHECK(record.size() == 13, "thirteen fields a record");
        FUZZ_CHECK(TextCameBack(record[0], run.startLocal), "the local time reads back");
        FUZZ_CHECK(TextCameBack(record[1], history::UtcTimeText(run.startUtc)), "the UTC time reads back");
        FUZZ_CHECK(record[2].value == history::ProgramText(run.program), "the program");
        FUZZ_CHECK(record[3].value == history::RunKindText(run.kind), "the kind");
        FUZZ_CHECK(TextCameBack(record[4], run.name), "the name reads back");
        FUZZ_CHECK(TextCameBack(record[5], run.title), "the title reads back");
        FUZZ_CHECK(NumberCameBack(record[6], run.seconds), "the seconds read back");
        FUZZ_CHECK(NumberCameBack(record[7], run.characters), "the characters read back");
        // An imported best knows no misses and so no accuracy; a run without keystrokes has no accuracy.
        const bool keystrokes = std::max(run.characters, 0) + std::max<long long>(run.misses, 0) > 0;
        if (run.imported) {
            FUZZ_CHECK(record[8].value.empty() && !record[8].quoted, "an import's misses are left empty");
        } else {
            FUZZ_CHECK(NumberCameBack(record[8], run.misses), "the misses read back");
        }
        if (run.imported || !keystrokes) {
            FUZZ_CHECK(record[9].value.empty() && !record[9].quoted, "no accuracy where none is known");
        } else {
            FUZZ_CHECK(NumberCameBack(record[9], history::KeystrokeAccuracy(run.characters, run.misses)),
                       "the accuracy reads back");
            double accuracy = -1;
            std::from_chars(record[9].value.data(), record[9].value.data() + record[9].value.size(), accuracy);
            FUZZ_CHECK(accuracy >= 0 && accuracy <= 1, "the accuracy lies within 0 … 1");
        }
        FUZZ_CHECK(NumberCameBack(record[10], run.speed), "the speed reads back");
        FUZZ_CHECK(record[11].value == (run.aborted ? "1" : "0"), "aborted");
        FUZZ_CHECK(record[12].value == (run.imported ? "1" : "0"), "imported");
        for (std::size_t f = 0; f < record.size(); ++f) {
            const bool numberColumn = f >= 6 && f <= 10;
            FUZZ_CHECK(!StartsLikeAFormula(record[f].value) || (numberColumn && IsPlainNumber(record[f].value)),
                       "no field a spreadsheet takes for a formula");
        }
    }
    return 0;
}
