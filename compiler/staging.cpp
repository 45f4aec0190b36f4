/*
 * Gives each media file a staged name of a fixed shape and keeps a plan that maps each source to
 * one name. stagedNameFor splits a file name at its last dot, cleans the stem, appends a counter
 * when one is given and forces the extension to three characters. StagingPlan::add first looks for
 * an entry whose source resolves to the same file, and otherwise tries counters from 2 upward
 * until a name is unused. files_ is a deque, so the string_views kept in names_ stay valid as
 * entries are added.
 */
#include "staging.h"

#include "script/effects.h"

#include <algorithm>
#include <cctype>

namespace {

// Characters that the script format or the package cannot carry inside a record name.
bool fitsInName(char c)
{
    // Control bytes and DEL are refused; bytes above 0x7f pass through unchanged.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f)
        return false;
    return std::string_view("/\\.<>&[+|").find(c) == std::string_view::npos;
}

std::string cleaned(std::string_view text)
{
    std::string out(text);
    std::replace_if(out.begin(), out.end(), [](char c) { return !fitsInName(c); }, '_');
    return out;
}

std::string lowerCase(std::string text)
{
    // Each char goes through unsigned char, since std::tolower must not be given a negative value
    // other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string threeLetterExtension(std::string_view extension)
{
    // Cleaning comes first, so "a<b" becomes "a_b" and keeps its three characters and its case:
    // "PNG" stays "PNG".
    std::string ext = cleaned(extension);
    if (ext.size() == 3)
        return ext;
    const std::string lower = lowerCase(ext);
    // Comparing the lowered text maps "JPEG" and "jpeg" alike to "jpg".
    if (lower == "jpeg")
        return "jpg";
    if (lower == "tiff")
        return "tif";
    if (ext.empty())
        return "dat";
    // Any other length is cut or padded: "html" becomes "htm" and "gz" becomes "gz_".
    ext.resize(3, '_');
    return ext;
}

// Whether a file's path names the same file as another's (a path that cannot be resolved
// stands for itself).
std::string identityOf(const std::string& source)
{
    std::error_code error;
    // weakly_canonical resolves links and "." or ".." in the existing part of the path, so
    // "./a.png" and "a.png" share one identity; on an error the raw text is used as given.
    const auto canonical = std::filesystem::weakly_canonical(std::filesystem::path(source), error);
    return error ? source : canonical.string();
}

} // namespace

std::string stagedNameFor(std::string_view fileName, int counter)
{
    const std::size_t dot = fileName.rfind('.');
    // Only the last dot splits: in "a.b.jpg" the stem "a.b" is cleaned to "a_b". In ".bashrc" the
    // stem is empty, so it becomes "media" with the extension "bas".
    const std::string_view stem = dot == std::string_view::npos ? fileName : fileName.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : fileName.substr(dot + 1);

    std::string name(kStagingPrefix);
    name += stem.empty() ? std::string("media") : cleaned(stem);
    // A counter of 0 or 1 adds nothing, so "photo.jpg" with counter 2 gives the prefix plus
    // "photo_2.jpg".
    if (counter > 0)
        name += "_" + std::to_string(counter);
    name += '.';
    name += threeLetterExtension(extension);
    return name;
}

std::size_t StagingPlan::add(const std::string& source)
{
    const std::string identity = identityOf(source);
    const std::size_t key = std::hash<std::string>{}(identity);
    // Different identities can share a hash, so each hit's source is resolved again and compared
    // in full.
    for (auto [at, end] = bySource_.equal_range(key); at != end; ++at)
        if (identityOf(files_[at->second].source) == identity)
            return at->second;

    const std::string fileName = fileNameOf(source);
    std::string name = stagedNameFor(fileName);
    // This also steps past names that other files took under their own names: if a file already
    // named "photo_2.jpg" holds that name, the next photo gets "photo_3.jpg".
    for (int counter = 2; names_.count(name) != 0; ++counter)
        name = stagedNameFor(fileName, counter);

    files_.push_back({source, std::move(name)});
    // The view must point at the string stored in the deque, not at the moved-from local.
    names_.insert(files_.back().name);
    bySource_.emplace(key, files_.size() - 1);
    return files_.size() - 1;
}
