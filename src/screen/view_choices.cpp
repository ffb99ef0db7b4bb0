/*
 * Loads and flips the display choices. The preview switch is kept in the program state and written
 * out at each toggle, while the magnifier is flipped in the overlay alone. Reading and writing
 * share one flag, so a run reports at most one settings fault.
 */
#include "screen/view_choices.h"

#include <cstdio>
#include <string>

#include "platform/disk/settings.h"

namespace pb {

namespace {

// A settings file that does not work costs the user nothing but this one line.
void SayOnce(Program& p, const std::string& what, const std::string& path,
             const std::string& fault) {
  if (p.st.settingsFaultShown) return;
  p.st.settingsFaultShown = true;
  std::fprintf(stderr, "plotterbench: %s the settings file %s: %s (the program goes on)\n",
               what.c_str(), path.c_str(), fault.c_str());
}

}  // namespace

void LoadViewChoices(Program& p) {
  const std::string path = platform::SettingsPath();
  std::string fault;
  p.st.previewOn = platform::ReadSettings(path, fault).preview;
  if (!fault.empty()) SayOnce(p, "cannot read", path, fault);
}

void TogglePreview(Program& p) {
  p.st.previewOn = !p.st.previewOn;
  const std::string path = platform::SettingsPath();
  std::string fault;
  // The switch is already flipped, so a failed write still leaves the new choice in force for this
  // run.
  if (!platform::WriteSettings(path, platform::Settings{p.st.previewOn}, fault))
    SayOnce(p, "cannot write", path.empty() ? "(none)" : path, fault);
}

void ToggleMagnifier(Program& p) {
  p.pc.overlay.toggleMagnifier();
}

}  // namespace pb
