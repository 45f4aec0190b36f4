#pragma once
// The tokens of a script text, the pieces before each "&", walked straight from the text in
// order rather than copied out of it: a script of millions of empty tokens costs no more
// memory than its text. The text must outlive the tokens and their iterators.

#include <cstddef>
#include <iterator>
#include <string_view>

class ScriptTokens {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        Iterator() = default;
        Iterator(std::string_view text, std::size_t start) : text_(text), start_(start) { findEnd(); }

        std::string_view operator*() const { return text_.substr(start_, end_ - start_); }
        Iterator& operator++()
        {
            start_ = end_ + 1;
            findEnd();
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return start_ == other.start_; }

        // Where the token begins in the text.
        std::size_t offset() const { return start_; }

    private:
        // Every token of the text is followed by "&" (the text ends with one).
        void findEnd() { end_ = start_ < text_.size() ? text_.find('&', start_) : start_; }

        std::string_view text_;
        std::size_t start_ = 0;
        std::size_t end_ = 0;
    };

    ScriptTokens() = default;
    // The characters after the last "&" are no token and are dropped.
    explicit ScriptTokens(std::string_view text)
        : text_(text.substr(0, text.rfind('&') == std::string_view::npos ? 0 : text.rfind('&') + 1))
    {
    }

    Iterator begin() const { return Iterator(text_, 0); }
    Iterator end() const { return Iterator(text_, text_.size()); }
    bool empty() const { return text_.empty(); }
    // The tokens from `from` on (each still followed by its "&").
    ScriptTokens from(const Iterator& from) const { return ScriptTokens(text_.substr(from.offset())); }
    std::string_view text() const { return text_; }

private:
    std::string_view text_;
};
