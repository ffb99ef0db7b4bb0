#include "screen/view_choices.h"

#include <cstdio>
#include <string>

#include "platform/disk/settings.h"
#include "screen/floor.h"

namespace pb::screen {

namespace {

// A settings file that does not work costs the user nothing but this one line.
void SayOnce(ViewChoices& view, const std::string& what, const std::string& path,
             const std::string& fault) {
  if (view.settingsFaultShown) return;
  view.settingsFaultShown = true;
  std::fprintf(stderr, "plotterbench: %s the settings file %s: %s (the program goes on)\n",
               what.c_str(), path.c_str(), fault.c_str());
}

}  // namespace

void LoadViewChoices(ViewChoices& view) {
  const std::string path = platform::SettingsPath();
  std::string fault;
  view.previewOn = platform::ReadSettings(path, fault).preview;
  if (!fault.empty()) SayOnce(view, "cannot read", path, fault);
}

void TogglePreview(ViewChoices& view) {
  view.previewOn = !view.previewOn;
  const std::string path = platform::SettingsPath();
  std::string fault;
  if (!platform::WriteSettings(path, platform::Settings{view.previewOn}, fault))
    SayOnce(view, "cannot write", path.empty() ? "(none)" : path, fault);
}

void ToggleMagnifier(platform::Overlay& overlay) {
  overlay.toggleMagnifier();
}

}  // namespace pb::screen
