#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/presets/Step.h"

namespace quenlo {

// The version of the 方案 file format this program writes. A file of a newer
// version is refused, never guessed at.
inline constexpr int kPresetFormatVersion = 1;

// Why a 方案's text cannot be used; what() is the reason in the user's words.
class PresetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The 方案 as the text of its file: JSON, indented for a person to read, with
// the format version, the name and each step's rule and options by name.
std::string PresetText(const Preset& preset);

// The 方案 a file's text holds. Throws PresetError when the text is not JSON,
// not of this format, of a newer version, names a rule or option this program
// does not know, lacks an option, or holds a value the rule's dialog would
// refuse (StepFault): a 方案 is used whole or not at all.
Preset ParsePreset(std::string_view text);

}  // namespace quenlo
