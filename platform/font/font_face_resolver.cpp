/*
 * Asks fontconfig for the font that best meets a face name, weight and slant, and reports the
 * file, collection index, family, and whether the chosen face is itself bold or slanted. matchFor
 * runs fontconfig's substitutions and matching and hands the match pattern to its caller, who must
 * destroy it. resolveFace copies what it needs out of that pattern before destroying it.
 * faceInstalled runs the same match for a normal upright request and compares the chosen family
 * with the strongly bound families that fontconfig's substitutions give the name.
 */
#include "platform/font/font_face_resolver.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>

namespace platform {

namespace {
// fontconfig's weight scale for a GDI weight (400 normal, 700 bold).
int fcWeightOf(int weight)
{
    // For example, 400 becomes FC_WEIGHT_REGULAR and 700 becomes FC_WEIGHT_BOLD, with values in
    // between interpolated.
    return FcWeightFromOpenType(weight);
}

FcPattern* matchFor(const std::string& face, int weight, bool italic)
{
    if (!FcInit())
        return nullptr;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, fcWeightOf(weight));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFontMatch returns its best font even when no family of that name exists, so a null match
    // here means no usable font at all. The query pattern is not needed once the match is made.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}
} // namespace

std::optional<ResolvedFace> resolveFace(const std::string& face, int weight, bool italic)
{
    FcPattern* match = matchFor(face, weight, italic);
    if (match == nullptr)
        return std::nullopt;
    ResolvedFace resolved;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
        FcPatternDestroy(match);
        return std::nullopt;
    }
    // Strings from FcPatternGetString belong to the match, so they are copied into the result
    // before the match is destroyed.
    resolved.file = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
        resolved.index = index;
    FcChar8* family = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr)
        resolved.family = reinterpret_cast<const char*>(family);
    int fcWeight = FC_WEIGHT_REGULAR;
    if (FcPatternGetInteger(match, FC_WEIGHT, 0, &fcWeight) == FcResultMatch)
        resolved.bold = fcWeight >= FC_WEIGHT_DEMIBOLD;
    int slant = FC_SLANT_ROMAN;
    if (FcPatternGetInteger(match, FC_SLANT, 0, &slant) == FcResultMatch)
        resolved.italic = slant != FC_SLANT_ROMAN;
    FcPatternDestroy(match);
    return resolved;
}

bool faceInstalled(const std::string& face)
{
    if (face.empty() || !FcInit())
        return false;
    // After fontconfig's substitutions the name stands first, followed by the families its
    // aliases bind to it (strongly, such as the metric-compatible stand-ins) and then by
    // weakly bound defaults that every name receives. The face counts as installed when the
    // font chosen for it is one of the name's own, strongly bound families.
    FcPattern* pattern = FcPatternCreate();
    // This pattern only supplies the name's family list with its bindings; matchFor builds its own
    // query for the match.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcPattern* match = matchFor(face, 400, false);
    bool installed = false;
    FcChar8* chosen = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &chosen) == FcResultMatch) {
        FcValue value;
        FcValueBinding binding = FcValueBindingWeak;
        for (int i = 0; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
            if (binding == FcValueBindingWeak || value.type != FcTypeString)
                continue;
            // Family names are compared without regard to case.
            if (strcasecmp(reinterpret_cast<const char*>(value.u.s), reinterpret_cast<const char*>(chosen)) == 0) {
                installed = true;
                break;
            }
        }
    }
    // The match is released whether or not the name was found.
    if (match != nullptr)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return installed;
}

} // namespace platform
