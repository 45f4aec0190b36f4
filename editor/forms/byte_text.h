#pragma once
// Document texts are bytes (names and paths pass through byte for byte, whatever their
// encoding); controls show QStrings. Valid UTF-8 shows as its characters, and every byte that
// is not part of valid UTF-8 travels as a private-use character, so that a text put into a box
// and read back is the same bytes, also for scripts written in a single-byte code page.

#include <QString>

#include <string>
#include <string_view>

namespace forms {

QString textFromBytes(std::string_view bytes);
std::string bytesFromText(const QString& text);

}  // namespace forms
