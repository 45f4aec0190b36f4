#pragma once
// Finds the font file for a face name through fontconfig, which also knows the
// metric-compatible stand-ins for the usual Windows faces.

#include <optional>
#include <string>

namespace platform {

struct ResolvedFace {
    std::string file;
    int index = 0;          // face within a collection file
    std::string family;     // the family fontconfig chose
    bool bold = false;      // the chosen face is itself bold (weight 600 or more)
    bool italic = false;    // the chosen face is itself slanted
};

// The best face for the request; nothing only when fontconfig has no font at all.
std::optional<ResolvedFace> resolveFace(const std::string& face, int weight, bool italic);

// True when fontconfig resolves the name to a family of that name or to one of its
// declared stand-ins rather than to an unrelated default.
bool faceInstalled(const std::string& face);

} // namespace platform
