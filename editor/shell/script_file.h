#pragma once
// The editor's own reader and writer of screensaver scripts (".scc").
//
// A script is one line of "&"-terminated tokens after "[scrScript]": the screensaver name,
// music, background colour (red, blue, green) and sprite count, then "<Sprite>", "<Path>" and
// "<Point>" groups. Spaces travel as "+" in names, images, descriptions, path names, music and
// sounds; numbers are plain decimals with "." as the decimal point and never an exponent.
//
// The reader reads a file as the script library does (whitespace dropped, the text cut at its
// last "[", every marker opening a group of its kind), so a file means the same to the editor
// and to the screensaver that is built from it.

#include "editor/shell/document_records.h"
#include "editor/shell/token_list.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace editor::Module1 {

inline constexpr const char* kLoadFailedMessage =
    "There was a problem loading the file. It is either corrupted or the not a valid *.scc file";

// What the reader can hold: a script beyond these limits does not load.
inline constexpr int kMaxSprites = 250;
inline constexpr int kMaxPaths = 500;
inline constexpr int kMaxPointRows = 1000;  // every point one row, every path one more
// Effects of one point: far more than the effect panel lists with use, and few enough that the
// largest file the editor takes is read in bounded memory.
inline constexpr int kMaxPointEffects = 1000;
// The largest file taken for a script. A script at the limits above, with long names and full
// effect lists, stays within a few megabytes; anything larger is no script the editor could hold.
// It is twice what a screensaver reads: a script too long to build still opens, so that it can
// be shortened (the compiler refuses to build it and says so).
inline constexpr std::size_t kLargestScriptBytes = std::size_t{16} << 20;

// Checks that the document can be written and read back unchanged: no "&", "[", "+", tab,
// line break or other whitespace but the space in the screensaver name or music value, a
// sprite's name, description or image, a path name or a point's sound; none of the sprite's,
// path's or point's values equal to "<Sprite>", "<Path>" or "<Point>"; no "|" in the music
// value but the one before its loop flag (music is the value as written: path, "|", flag), nor
// in a sound's file name; no "&", "[", "(", ")", ",", "+" or whitespace in an effect's text
// value, and no number too large to write in one typed as text; and no more sprites, paths and
// points than the reader holds. The first offence raises a
// BadScriptValue error whose description, meant for the user, names it.
void checkScriptValues(const std::string& name, const std::string& music, const SpriteList& sprites);

// What in a name, description, image, path name, music or sound value the format cannot
// carry, said as "holds ..."; empty when it can carry all of it. The script library drops every
// whitespace character but the space, which travels as "+".
std::string unwritable(const std::string& value);

// The whole file content that saveScript writes: CR LF, the token line, CR LF.
std::string scriptText(const std::string& name, const std::string& music, const SpriteList& sprites,
                       std::int16_t red, std::int16_t blue, std::int16_t green);

// Writes the script after checkScriptValues, through replaceFileContents: a failed write never
// destroys the existing file. A failure is a FileAccess error (a refused value a
// BadScriptValue error).
void saveScript(const std::filesystem::path& file, const std::string& name, const std::string& music,
                const SpriteList& sprites, std::int16_t red, std::int16_t blue, std::int16_t green);

// Fills tokens (numbered from 1) as the script library reads the file: every whitespace
// character dropped, the text cut at its last "[" after the first character, the pieces before
// each "&"; "+" becomes a space in every token. Returns 1, or 0 when the file cannot be read
// (tokens unchanged): a file that is missing, unreadable, no regular file (a FIFO, a device)
// or larger than kLargestScriptBytes.
int readScriptTokens(const std::filesystem::path& file, TokenList& tokens);

// Sets the five header members and replaces sprites; 1 on success. On failure (a slideshow
// script among them) shows the load-failure message through showMessage and returns -1 with
// sprites unchanged.
int parseScript(std::string& name, std::string& music, std::int16_t& red, std::int16_t& blue,
                std::int16_t& green, const TokenList& tokens, SpriteList& sprites,
                const std::function<void(const std::string&)>& showMessage);

// "(id,value)" per entry: an "S" text as it stands, any other value as a plain decimal number;
// the empty text for an empty list or on any failure.
std::string formatEffectList(const EffectList& effects);

// Replaces every occurrence of one character in text.
void replaceAllChars(char find, char replacement, std::string& text);

}  // namespace editor::Module1
