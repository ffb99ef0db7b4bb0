/*
 * Carries the preview, snap and grid choices between the settings file and the ViewChoices the
 * program works with. Loading copies the file's values in; after that a change to one of them
 * writes all four back at once. Read and write faults share one flag in the same ViewChoices, and
 * a failed write does not undo the change. The magnifier goes straight to the overlay and is not
 * kept.
 */
#include "screen/view_choices.h"

#include <cstdio>
#include <string>

#include "platform/disk/settings.h"
#include "screen/floor.h"

namespace pb::screen {

namespace {

// A settings file that does not work costs the user nothing but this one line.
void SayOnce(model::ViewChoices& view, const std::string& what, const std::string& path,
             const std::string& fault) {
  if (view.settingsFaultShown) return;
  view.settingsFaultShown = true;
  std::fprintf(stderr, "plotterbench: %s the settings file %s: %s (the program goes on)\n",
               what.c_str(), path.c_str(), fault.c_str());
}

}  // namespace

void LoadViewChoices(model::ViewChoices& view) {
  const std::string path = platform::SettingsPath();
  std::string fault;
  const platform::Settings settings = platform::ReadSettings(path, fault);
  view.previewOn = settings.preview;
  view.snapToDrawn = settings.snapToDrawn;
  view.snapToGrid = settings.snapToGrid;
  view.gridStep = settings.gridStep;
  if (!fault.empty()) SayOnce(view, "cannot read", path, fault);
}

namespace {

void KeepViewChoices(model::ViewChoices& view) {
  const std::string path = platform::SettingsPath();
  std::string fault;
  // Filled by position, so the order must be that of the Settings fields: two swapped bools would
  // still compile.
  const platform::Settings settings{view.previewOn, view.snapToDrawn, view.snapToGrid,
                                    view.gridStep};
  if (!platform::WriteSettings(path, settings, fault))
    SayOnce(view, "cannot write", path.empty() ? "(none)" : path, fault);
}

}  // namespace

void TogglePreview(model::ViewChoices& view) {
  view.previewOn = !view.previewOn;
  KeepViewChoices(view);
}

void ToggleSnapToDrawn(model::ViewChoices& view) {
  view.snapToDrawn = !view.snapToDrawn;
  KeepViewChoices(view);
}

void ToggleSnapToGrid(model::ViewChoices& view) {
  view.snapToGrid = !view.snapToGrid;
  KeepViewChoices(view);
}

void NextGridStep(model::ViewChoices& view) {
  // The first step above the current one, or the table's first when there is none: 10 gives 16, 12
  // gives 16 too, 32 gives 4. This needs kGridSteps in rising order.
  int next = kGridSteps[0];
  for (int step : kGridSteps)
    if (step > view.gridStep) {
      next = step;
      break;
    }
  view.gridStep = next;
  KeepViewChoices(view);
}

void ToggleMagnifier(platform::Overlay& overlay) {
  overlay.toggleMagnifier();
}

}  // namespace pb::screen
