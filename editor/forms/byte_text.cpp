#include "editor/forms/byte_text.h"

namespace forms {

namespace {

// Private-use characters U+F700..U+F7FF stand for the raw bytes 0x00..0xFF.
constexpr char16_t kRawByteBase = 0xF700;

// Length of the valid UTF-8 sequence at bytes[i], or 0 when none starts there.
std::size_t utf8Length(std::string_view bytes, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) return 1;
    std::size_t n = 0;
    char32_t cp = 0;
    // Only well-formed lead bytes start a sequence; 0xC0, 0xC1 and 0xF5 and up return 0 and so
    // travel as raw bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF) { n = 2; cp = b0 & 0x1F; }
    else if (b0 >= 0xE0 && b0 <= 0xEF) { n = 3; cp = b0 & 0x0F; }
    else if (b0 >= 0xF0 && b0 <= 0xF4) { n = 4; cp = b0 & 0x07; }
    else return 0;
    if (i + n > bytes.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // No overlong forms, no surrogates, nothing beyond U+10FFFF, and none of our stand-ins.
    if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF ||
        (cp >= kRawByteBase && cp <= kRawByteBase + 0xFF))
        return 0;
    return n;
}

}  // namespace

QString textFromBytes(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t n = utf8Length(bytes, i);
        // For example, a lone 0xE9 at the end becomes U+F7E9, and bytesFromText turns it back into
        // 0xE9.
        if (n == 0) {
            text += QChar(static_cast<char16_t>(kRawByteBase + static_cast<unsigned char>(bytes[i])));
            ++i;
        } else {
            text += QString::fromUtf8(bytes.data() + i, static_cast<qsizetype>(n));
            i += n;
        }
    }
    return text;
}

std::string bytesFromText(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    qsizetype runStart = 0;
    auto flush = [&](qsizetype end) {
        if (end > runStart) bytes += text.mid(runStart, end - runStart).toUtf8().toStdString();
    };
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t u = text[k].unicode();
        if (u >= kRawByteBase && u <= kRawByteBase + 0xFF) {
            flush(k);
            bytes += static_cast<char>(u - kRawByteBase);
            runStart = k + 1;
        }
    }
    flush(text.size());
    return bytes;
}

}  // namespace forms
