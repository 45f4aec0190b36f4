#pragma once
// Whether a font face is installed: the system resolves the name to a face of that name or
// to one of its metric-compatible stand-ins ("Times New Roman" is installed wherever
// Liberation Serif is).

#include <string>

namespace forms {

bool isFontInstalled(const std::string& faceName);

// Raises InvalidProperty ("Invalid property value") for a face that is not installed, as a
// control does when it is given such a font name.
void requireInstalledFont(const std::string& faceName);

// Lets the classic dialog face "MS Sans Serif" draw in a face of similar width ("Liberation
// Sans"), so that captions fit the places the windows give them.
void installFontStandIns();

}  // namespace forms
