#pragma once
// The editor's one description of the point effects: the name shown for each kind, the prompt
// of its value, the fields a composite value is typed in, and whether a colour chooser helps.
// Entry k describes the effect code k - 1; nothing changes the catalogue once it is filled.

#include "editor/forms/doc_list.h"

#include <cstdint>
#include <string>

namespace editor {

struct EffectDescriptor {
    std::string name;
    std::string prompt;                  // empty for the entries that have only fields
    std::int16_t reserved = 0;           // always 0
    bool hasFields = false;              // the value is built from formatTemplate
    std::string formatTemplate;          // digit n stands for the text of field n
    forms::DocList<std::string> fieldLabels = forms::DocList<std::string>::created();  // 1..8
    bool hasColorChooser = false;
    bool operator==(const EffectDescriptor&) const = default;
};

using EffectCatalogue = forms::DocList<EffectDescriptor>;

inline constexpr int kEffectKinds = 30;
inline constexpr int kFieldCount = 8;

// Refills `catalogue` with the 30 entries, numbered 1 to 30.
void fillEffectCatalogue(EffectCatalogue& catalogue);

}  // namespace editor
