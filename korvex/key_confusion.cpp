/*
 * Turns confusions recorded as characters or captions into pairs of key captions and adds up those
 * that become equal. KeyNames resolves each side to a virtual-key code through the key table and
 * then back to a caption. Merging sums the renamed pairs in an ordered map and sorts them by
 * count. The ready-made merge function does this over a keyboard it builds once and keeps alive.
 */
#include "key_confusion.h"

#include "main_form.h"
#include "run_history.h"

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace korvex {
namespace {

// Which key a confusion's text stands for: a character of a practice text, a key's caption or the
// line break.
class KeyNames {
public:
    explicit KeyNames(const TKeyTable& keys) : keys_(keys)
    {
        // When two codes share a caption, try_emplace keeps the first, so the lower code stands
        // for it.
        for (std::uint16_t code = 0; code < kKeyCodeCount; ++code) captions_.try_emplace(KeyCaption(keys, code), code);
    }

    // The key's code, or -1 when no key of the picture stands for the text.
    int CodeOf(const std::string& text) const
    {
        if (text == "改行") return kVkReturn;
        if (text.size() == 1) {
            // A lookup result of 0 means no key types the character, so it becomes the -1 that
            // callers test for.
            const std::uint16_t code = KeyForTextChar(keys_, text[0]);
            return code != 0 ? code : -1;
        }
        // The map has captions for codes without a key on the picture too, hence the panel test.
        const auto found = captions_.find(text);
        return found != captions_.end() && keys_[found->second].panel ? found->second : -1;
    }

    history::Confusion ByKey(const history::Confusion& confusion) const
    {
        const int expected = CodeOf(confusion.expected);
        const int typed = CodeOf(confusion.typed);
        // "A" due and "a" typed both give code 65, and naming them by key would yield "A" for both
        // and lose the slip.
        if (expected >= 0 && expected == typed) return confusion; // the right key, the wrong Shift
        auto caption = [this](int code, const std::string& text) {
            return code >= 0 ? KeyCaption(keys_, static_cast<std::uint16_t>(code)) : text;
        };
        return {caption(expected, confusion.expected), caption(typed, confusion.typed), confusion.count};
    }

private:
    // Held by reference, so the table must outlive this object.
    const TKeyTable& keys_;
    std::unordered_map<std::string, std::uint16_t> captions_;
};

// The main window's keyboard on a form of its own; the table points into the form.
struct MainKeyboard {
    MainKeyboard()
    {
        // The form must have its panels before the table is built, because the build walks the
        // form's components.
        DefineMainForm(form);
        BuildKeyTable(table, form);
    }
    Form form{"Korvelle"};
    TKeyTable table;
};

} // namespace

history::Confusion ConfusionByKey(const TKeyTable& keys, const history::Confusion& confusion)
{
    return KeyNames(keys).ByKey(confusion);
}

std::vector<history::Confusion> MergeConfusionsByKey(const TKeyTable& keys,
                                                     const std::vector<history::Confusion>& confusions)
{
    const KeyNames names(keys);
    std::map<std::pair<std::string, std::string>, long long> sums;
    for (const history::Confusion& confusion : confusions) {
        history::Confusion byKey = names.ByKey(confusion);
        // A negative count adds nothing, though its pair still gets an entry. The sum is a long
        // long, so INT_MAX plus 5 does not overflow and is cut to INT_MAX only on output.
        sums[{std::move(byKey.expected), std::move(byKey.typed)}] += std::max(confusion.count, 0);
    }
    std::vector<history::Confusion> merged;
    merged.reserve(sums.size());
    for (auto& [pair, count] : sums)
        merged.push_back({pair.first, pair.second, static_cast<int>(std::min<long long>(count, INT_MAX))});
    // The map yields pairs ordered by expected, then typed, and the stable sort keeps that order
    // among equal counts.
    std::stable_sort(merged.begin(), merged.end(),
                     [](const history::Confusion& a, const history::Confusion& b) { return a.count > b.count; });
    return merged;
}

std::function<std::vector<history::Confusion>(std::vector<history::Confusion>)> MainKeyboardConfusionMerge()
{
    // std::function needs a copyable callable and a Form cannot be copied, so copies of the lambda
    // share one keyboard.
    auto keyboard = std::make_shared<const MainKeyboard>();
    return [keyboard](std::vector<history::Confusion> confusions) {
        return MergeConfusionsByKey(keyboard->table, confusions);
    };
}

} // namespace korvex
