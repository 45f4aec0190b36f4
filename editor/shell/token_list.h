#pragma once
// The tokens of a script file as the editor's reader gives them, numbered from 1 as the
// editor's lists are: views into the one text the reader kept, with where each token ends, so
// that a file of millions of empty tokens costs four bytes a token rather than a string each.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace editor::Module1 {

class TokenList {
public:
    // Whether a reader filled the list (a file without tokens leaves it unfilled).
    bool exists() const { return !ends_.empty(); }
    int count() const { return static_cast<int>(ends_.size()); }
    // Token k, 1..count(); a Subscript error otherwise.
    std::string_view at(int k) const;

    // Takes the text: the tokens are the pieces before each "&" (what follows the last is
    // dropped). False when it holds no "&" (the list is left as it was), or more tokens than
    // a list can number.
    bool fill(std::string text);

private:
    std::string text_;
    std::vector<std::uint32_t> ends_;   // where the "&" after each token stands
};

}  // namespace editor::Module1
