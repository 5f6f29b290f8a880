#include "key_confusion.h"

#include "main_form.h"

#include <gtest/gtest.h>

#include <climits>

namespace korvex {
namespace {

class KeyConfusionTest : public ::testing::Test {
protected:
    KeyConfusionTest()
    {
        DefineMainForm(form);
        BuildKeyTable(keys, form);
    }

    Form form{"Korvelle"};
    TKeyTable keys;
};

TEST_F(KeyConfusionTest, ASlipIsNamedByItsKeysAndAMissingShiftStaysItsOwn)
{
    struct Case {
        history::Confusion stored;
        history::Confusion byKey;
    };
    const Case cases[] = {
        // Letters as a text run writes them (characters) and as a lesson does (captions).
        {{"h", "j", 1}, {"H", "J", 1}},
        {{"H", "J", 2}, {"H", "J", 2}},
        {{"H", "j", 1}, {"H", "J", 1}}, // a wrong key without Shift is still the wrong key
        {{"j", "H", 1}, {"J", "H", 1}},
        // Digits and the signs on their keys.
        {{"\"", "#", 1}, {"2", "3", 1}},
        {{"!", "2", 1}, {"1", "2", 1}},
        {{"0", "9", 1}, {"0", "9", 1}},
        // The right key with the wrong Shift keeps its characters.
        {{"A", "a", 1}, {"A", "a", 1}},
        {{"a", "A", 1}, {"a", "A", 1}},
        {{"!", "1", 1}, {"!", "1", 1}},
        {{":", "*", 1}, {":", "*", 1}},
        // The JIS keys of ; and : and their shifted signs.
        {{"+", ":", 1}, {";", ":", 1}},
        {{";", "*", 1}, {";", ":", 1}},
        {{"*", "+", 1}, {":", ";", 1}},
        {{"=", "^", 1}, {"-", "^", 1}},
        // Keys without a character, the line break and what no key types.
        {{"改行", "d", 1}, {"Enter", "D", 1}},
        {{"a", "BS", 1}, {"A", "BS", 1}},
        {{"S", "Shift", 1}, {"S", "Shift", 1}},
        {{"k", "スペース", 1}, {"K", "スペース", 1}},
        {{"あ", "j", 1}, {"あ", "J", 1}},
        {{"a", "キー200", 1}, {"A", "キー200", 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConfusionByKey(keys, c.stored), c.byKey) << c.stored.expected << " -> " << c.stored.typed;
}

TEST_F(KeyConfusionTest, SlipsOfOneKeyAreSummedMostFirst)
{
    const std::vector<history::Confusion> stored = {
        {"H", "J", 2}, {"a", "s", 1}, {"A", "a", 3}, {"h", "j", 1}, {"A", "S", 1}, {"+", "*", 1},
    };
    const std::vector<history::Confusion> merged = {{"A", "a", 3}, {"H", "J", 3}, {"A", "S", 2}, {";", ":", 1}};
    EXPECT_EQ(MergeConfusionsByKey(keys, stored), merged);
    EXPECT_EQ(MainKeyboardConfusionMerge()(stored), merged);

    EXPECT_EQ(MergeConfusionsByKey(keys, {{"h", "j", INT_MAX}, {"H", "J", 5}}),
              (std::vector<history::Confusion>{{"H", "J", INT_MAX}}))
        << "the sum stops at the largest count";
}

} // namespace
} // namespace korvex
