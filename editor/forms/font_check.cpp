/*
 * Decides whether a face name resolves to itself in fontconfig rather than to a fallback. The
 * pattern goes through the configured and default substitutions, and the families bound at least
 * as strongly as the name are collected. The best match counts as installed only when one of its
 * families equals one of those, ignoring case. requireInstalledFont turns a refusal into an
 * invalid-property error.
 */
#include "editor/forms/font_check.h"

#include "editor/forms/vb_errors.h"

#include <QFont>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <strings.h>

#include <vector>

namespace forms {

bool isFontInstalled(const std::string& faceName) {
    if (faceName.empty()) return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceName.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    // The name itself and the stand-ins bound to it as strongly as the name; the weak
    // fallbacks that follow them stand for any name at all.
    std::vector<std::string> accepted;
    FcValue value;
    FcValueBinding binding;
    for (int i = 0; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
        if (value.type != FcTypeString) continue;
        // The weak fallbacks follow the strong values, so the first weak one ends the accepted
        // list.
        if (binding == FcValueBindingWeak) break;
        accepted.emplace_back(reinterpret_cast<const char*>(value.u.s));
    }

    bool installed = false;
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        FcChar8* family = nullptr;
        for (int i = 0; !installed && FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
            for (const std::string& name : accepted)
                if (strcasecmp(name.c_str(), reinterpret_cast<const char*>(family)) == 0) installed = true;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return installed;
}

void requireInstalledFont(const std::string& faceName) {
    if (!isFontInstalled(faceName)) raise(ErrorKind::InvalidProperty, "Invalid property value");
}

void installFontStandIns() {
    if (!QFont::substitutes("MS Sans Serif").isEmpty()) return;
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "Arial", "DejaVu Sans"});
}

}  // namespace forms
