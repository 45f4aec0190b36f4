// Number boxes whose values have a range: colour components and image sizes.

#include "editor/shell/form1.h"

#include "editor/forms/number_text.h"
#include "editor/forms/vb_errors.h"

#include <cmath>

namespace editor {

bool Form1::takeBoxNumber(forms::TextBox* box, std::int16_t& field, int low, int high) {
    double value = HUGE_VAL;  // a number too large for any box
    forms::resumeNext([&] { value = std::nearbyint(forms::numericValue(box->textStd())); });
    if (value >= low && value <= high) {
        field = static_cast<std::int16_t>(value);
        return true;
    }
    if (value == field) return true;
    showMessage("Please enter a number from " + std::to_string(low) + " to " + std::to_string(high) + ".");
    box->setText(forms::formatInteger(field));
    return false;
}

}  // namespace editor
