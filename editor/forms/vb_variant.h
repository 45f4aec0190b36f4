#pragma once
// A value that is empty, a 16-bit integer or a 64-bit floating point number, as the effect
// entries of a point hold it.

#include "editor/forms/number_text.h"

#include <cstdint>
#include <string>
#include <variant>

namespace forms {

class Variant {
public:
    Variant() = default;
    static Variant integer(std::int16_t v) { Variant x; x.value_ = v; return x; }
    static Variant floating(double v) { Variant x; x.value_ = v; return x; }

    bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }
    bool isInteger() const { return std::holds_alternative<std::int16_t>(value_); }
    bool isFloating() const { return std::holds_alternative<double>(value_); }

    // 0 for an empty value.
    double toDouble() const {
        if (isInteger()) return std::get<std::int16_t>(value_);
        if (isFloating()) return std::get<double>(value_);
        return 0;
    }

    // The text form: nothing for an empty value, plain decimal for an integer, the shortest
    // form with "." for a floating point number.
    std::string text() const {
        if (isInteger()) return formatInteger(std::get<std::int16_t>(value_));
        if (isFloating()) return formatNumber(std::get<double>(value_));
        return {};
    }

    bool operator==(const Variant&) const = default;

private:
    std::variant<std::monostate, std::int16_t, double> value_;
};

}  // namespace forms
