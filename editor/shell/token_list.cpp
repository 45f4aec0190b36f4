/*
 * Builds the list from one text by recording where each "&" stands. Lookups cut views out of that
 * text, so no token is copied. fill() replaces the whole list at once, and only when every check
 * passes.
 */
#include "editor/shell/token_list.h"

#include "editor/forms/vb_errors.h"

#include <algorithm>
#include <limits>

namespace editor::Module1 {

std::string_view TokenList::at(int k) const {
    if (k < 1 || k > count()) forms::raise(forms::ErrorKind::Subscript, "Subscript out of range");
    const std::size_t index = static_cast<std::size_t>(k) - 1;
    // A token starts one past the previous "&". For "ab&&c&" the ends are 2, 3 and 5, so token 2
    // runs from 3 to 3 (empty) and token 3 is "c".
    const std::size_t start = index == 0 ? 0 : ends_[index - 1] + 1;
    return std::string_view(text_).substr(start, ends_[index] - start);
}

bool TokenList::fill(std::string text) {
    const std::size_t tokens = static_cast<std::size_t>(std::count(text.begin(), text.end(), '&'));
    // Ends are kept as 32-bit offsets and counted as int, so a longer text or more tokens cannot
    // be numbered.
    if (tokens == 0 || tokens > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        text.size() > std::numeric_limits<std::uint32_t>::max())
        return false;
    std::vector<std::uint32_t> ends;
    ends.reserve(tokens);
    for (std::size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1))
        ends.push_back(static_cast<std::uint32_t>(at));
    // Cuts off whatever follows the last "&"; that text never becomes a token.
    text.resize(ends.back() + 1);
    text_ = std::move(text);
    ends_ = std::move(ends);
    return true;
}

}  // namespace editor::Module1
