// Loading of practice texts: file lines re-cut into memo lines of at most 34 characters, the text
// cut off a little after 1024 characters, and reduced to characters the keyboard picture can type.
#include "korvelle.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace korvex {
namespace {

constexpr std::size_t kLinePortion = 2047; // longer lines are read in portions of this size
constexpr std::size_t kPieceLength = 34;   // one line of the memo
constexpr std::size_t kTextCutOff = 1024;
constexpr std::size_t kReadLimit = kTextFileReadLimit;

struct LevelText {
    const char* fileName;
    const char* missingMessage;
};

constexpr LevelText levelTextFiles[] = {
    {"Lesson1.txt", "テキストが見つかりません\nLesson1.txtを作成して下さい"},
    {"Lesson2.txt", "テキストが見つかりません\nLesson2.txtを作成して下さい"},
    {"Lesson3.txt", "テキストが見つかりません\nLesson3.txtを作成して下さい"},
};

// Reads a file as lines ending in LF or CR LF; a line longer than kLinePortion comes in portions.
// After kReadLimit bytes the file counts as ended.
class LineReader {
public:
    explicit LineReader(File& file) : file_(file) {}

    bool Next(std::string& line)
    {
        line.clear();
        int c = Peek();
        if (c < 0) return false;
        while (line.size() < kLinePortion && (c = Peek()) >= 0) {
            ++at_;
            if (c == '\n') return true;
            if (c == '\r' && Peek() == '\n') {
                ++at_;
                return true;
            }
            line.push_back(static_cast<char>(c));
        }
        return true;
    }

private:
    int Peek()
    {
        if (at_ == end_) {
            if (eof_) return -1;
            const std::size_t wanted = std::min(sizeof buffer_, kReadLimit - taken_);
            end_ = file_.Read(buffer_, wanted);
            at_ = 0;
            taken_ += end_;
            if (end_ < wanted || taken_ == kReadLimit) eof_ = true;
            if (end_ == 0) return -1;
        }
        return static_cast<unsigned char>(buffer_[at_]);
    }

    File& file_;
    char buffer_[4096];
    std::size_t at_ = 0, end_ = 0;
    std::size_t taken_ = 0; // bytes read from the file
    bool eof_ = false;
};

// Appends the memo lines of one file line, each followed by CR LF.
void AppendPieces(std::string_view line, std::string& memo)
{
    std::size_t pos = 0;
    const std::size_t len = line.size();
    while (pos < len) {
        if (line[pos] == ' ') ++pos; // a piece drops one leading space
        std::size_t n = len - pos;
        if (len > pos + kPieceLength) {
            n = kPieceLength;
            for (std::size_t m = kPieceLength; m >= 1; --m) {
                if (line[pos + m] == ' ') {
                    n = m;
                    break;
                }
            }
        }
        memo.append(line.substr(std::min(pos, len), n));
        memo.append("\r\n");
        pos += n;
    }
}

bool Printable(unsigned char c) { return c >= 0x20 && c < 0x7F; }

// Every byte that cannot be typed becomes a blank. A CR is kept only where it ends a memo line (the
// CR of a CR LF, or the final one): a stray CR inside a line would break the run's two-byte step
// over line ends.
void ReduceToTypeable(char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') continue;
        if (c == '\r' && (i + 1 == length || text[i + 1] == '\n')) continue;
        if (!Printable(c)) text[i] = ' ';
    }
}

std::int32_t CountWords(const char* text)
{
    std::int32_t words = 0;
    bool inWord = false;
    for (; *text; ++text) {
        const bool wordByte = static_cast<unsigned char>(*text) > 0x20;
        if (wordByte && !inWord) ++words;
        inWord = wordByte;
    }
    return words;
}

} // namespace

int TKorvelle::LoadPracticeText(const std::string& fileName)
{
    std::unique_ptr<File> file = files_.OpenForRead(fileName);
    if (!file) return 1;
    memo_->SetText("");

    std::string memo;
    LineReader reader(*file);
    std::string line;
    while (reader.Next(line)) {
        AppendPieces(line, memo);
        if (memo.size() > kTextCutOff) break;
    }
    file.reset();

    if (!memo.empty()) memo.pop_back(); // the text ends with CR alone
    const std::size_t length = std::min(memo.size(), kPracticeTextSize - 1);
    std::memcpy(practiceText.data(), memo.data(), length);
    practiceText[length] = '\0';
    memo_->SetText("");

    timeRecord.textLength = static_cast<std::int32_t>(length);
    ReduceToTypeable(practiceText.data(), length);
    timeRecord.textWords = CountWords(practiceText.data());
    timeRecord.runMisses = 0;
    timeRecord.lastSpeed = 0.0f;
    textName_ = std::filesystem::path(fileName).filename().string();
    return 0;
}

void TKorvelle::btnFileClick()
{
    if (std::optional<std::string> path = platform_.RunOpenDialog("テキストファイル(*.txt)", "*.txt"))
        LoadPracticeText(*path);
}

void TKorvelle::btnExerciseClick()
{
    if (timeRecord.level < 0 || timeRecord.level >= static_cast<std::int32_t>(std::size(levelTextFiles))) return;
    const LevelText& level = levelTextFiles[timeRecord.level];
    if (LoadPracticeText(level.fileName) == 0)
        btnStartClick();
    else
        platform_.ShowMessage(level.missingMessage);
}

} // namespace korvex
