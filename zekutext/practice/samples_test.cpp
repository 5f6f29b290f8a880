/*
 * Reads every numbered sample text as raw bytes and checks that it can be practised: a Japanese
 * title that fits, then lines of printable ASCII within the line limit, each ended by CR LF.
 * Counts gathered over the whole set then show that some texts are long and that some line is
 * nearly full width.
 */
#include "practice/practice_text.h"
#include "practice/text_catalog.h"
#include "screen/text_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace zekutext {
namespace {

std::string ReadSample(const std::string& name)
{
    std::ifstream in(std::string(ZEKUTEXT_SAMPLES_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SamplesTest, SixTitledTextsOfTypeableLinesEndingInCrLf)
{
    int longTexts = 0;
    std::size_t longestLine = 0;
    for (int n = 1; n <= kTextCount; ++n) {
        char name[16];
        FormatTextFileName(n, name);
        std::string bytes = ReadSample(name);
        // A sample that cannot be opened reads as empty and ends the test here, before size() - 2
        // could wrap.
        ASSERT_FALSE(bytes.empty()) << name;
        ASSERT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << name;
        std::size_t start = 0;
        int lineCount = 0;
        for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
            std::string line = bytes.substr(start, end - start);
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << name;
            if (lineCount++ == 0) {
                EXPECT_FALSE(line.empty());
                EXPECT_LE(line.size(), static_cast<std::size_t>(kTitleBytes)) << name;
                EXPECT_TRUE(IsSjisLeadByte(static_cast<unsigned char>(line[0]))) << "a Japanese title: " << name;
                continue;
            }
            EXPECT_LE(line.size(), static_cast<std::size_t>(kPracticeLineBytes)) << name << ": " << line;
            for (unsigned char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << name << ": " << line;
            longestLine = std::max(longestLine, line.size());
        }
        // Holds only when nothing follows the last CR LF.
        EXPECT_EQ(start, bytes.size()) << name;
        // The title is not counted: ten lines in the file give 10 - 1 = 9, a long text.
        longTexts += lineCount - 1 > 8;
    }
    EXPECT_GE(longTexts, 2);
    EXPECT_GE(longestLine, 78u);
}

} // namespace
} // namespace zekutext
