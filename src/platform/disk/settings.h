#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace pb::platform {

// The user's choices that outlast a run, kept apart from every drawing folder.
struct Settings {
  static constexpr int kLeastGridStep = 2, kMostGridStep = 64;
  bool preview = true;       // the primitive shown between its clicks
  bool snapToDrawn = false;  // the pointer lands on the ends, corners and centres drawn
  bool snapToGrid = false;   // ... on the grid's points
  int gridStep = 8;          // kLeastGridStep..kMostGridStep
};

// The settings file: $XDG_CONFIG_HOME/plotterbench/settings, else
// ~/.config/plotterbench/settings; "" where neither folder is known.
std::string SettingsPath();

// The most of a settings file that is read: a longer one is refused whole.
inline constexpr size_t kMostSettingsRead = 64 * 1024;
// The settings in the file; the defaults where it is missing, or is no plain file, or is longer
// than kMostSettingsRead. `fault` says why a file that is there could not be read ("" when it
// could).
Settings ReadSettings(const std::string& path, std::string& fault);
// The settings the text of a settings file gives, over the defaults.
Settings ParseSettings(std::string_view text);
// The settings written whole in place of the file (its folder made first); false with the
// reason in `fault` when that was not possible.
bool WriteSettings(const std::string& path, const Settings& settings, std::string& fault);

}  // namespace pb::platform
