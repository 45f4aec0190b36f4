// Number boxes whose values have a range: colour components and image sizes.

#include "editor/shell/form1.h"

#include "editor/forms/number_text.h"
#include "editor/forms/vb_errors.h"

#include <cmath>
#include <utility>

namespace editor {

bool Form1::takeBoxNumber(forms::TextBox* box, std::int16_t& field, int low, int high) {
    double value = HUGE_VAL;  // a number too large for any box
    forms::resumeNext([&] { value = std::nearbyint(forms::numericValue(box->textStd())); });
    if (value >= low && value <= high) {
        field = static_cast<std::int16_t>(value);
        // A text set from code ("12.5", "abc") shows the number it gave at once; typing is left
        // alone until its edit ends.
        if (!box->isModified()) box->setText(forms::formatInteger(field));
        return true;
    }
    if (value == field) return true;
    showMessage("Please enter a number from " + std::to_string(low) + " to " + std::to_string(high) + ".");
    // The refused text is gone at once: the next key starts from the stored number.
    box->setText(forms::formatInteger(field));
    return false;
}

void Form1::showNumberWhenEditEnds(forms::TextBox* box, std::function<std::string()> stored) {
    box->onEditEnd = [box, stored = std::move(stored)] {
        const std::string text = stored();
        if (!text.empty()) box->setText(text);
    };
}

}  // namespace editor
