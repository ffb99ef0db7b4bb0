#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/canvas_history.h"
#include "model/click_collector.h"
#include "model/floor.h"
#include "model/named_file_lines.h"
#include "model/record.h"
#include "model/record_places.h"
#include "model/snap_index.h"
#include "platform/display/screen.h"
#include "platform/files/file_system.h"

namespace pb::model {

inline constexpr const char* kWorkingFileName = "BWCO_SYS.BW1";
inline constexpr const char* kFolderLockName = "BWCO_SYS.LCK";  // one program per folder
inline constexpr const char* kBasicFileName = "READY.BAS";
inline constexpr const char* kHelpProgram = "HELPME.EXE";

// The program's file numbers.
inline constexpr int kDrawingFile = 1;   // the named drawing being read or written
inline constexpr int kReadBackFile = 2;  // the previous drawing file, read by Save As
inline constexpr int kBasicFile = 3;     // READY.BAS during the export

// The pointer cross and what the polling loops last read.
struct PointerState {
  // The cross starts off the screen, so the first erase at the "previous" position draws nothing.
  int16_t pointerX = -100, pointerY = -100;
  int16_t prevPointerX = -100, prevPointerY = -100;
  int16_t buttonState = 0;  // bit 0 left, bit 1 right, from the last driver call
  std::array<int16_t, 8> pointerUnder{-1, -1, -1, -1, -1, -1, -1, -1};
  // Where pointerUnder was read: the erasers put the colours back there, also when the pointer
  // has moved since (a click that arrives together with its move).
  int16_t pointerUnderX = -100, pointerUnderY = -100;
};

// The tool, the colours and the clicks of the primitive being entered.
struct ToolInput {
  int16_t currentTool = 1;
  // The clicks given with the current tool; the tool window starts it afresh for each tool.
  ClickCollector clicks;
  int16_t drawColour = 15;
  int16_t borderColour = 15;
  // The last click on the canvas; none since the drawing was last saved, opened or started
  // afresh while lastClickX is 0 (see HasUnsavedChanges).
  int16_t lastClickX = 0, lastClickY = 0;
  // Where the last click was, for its readout (none before the first): a save clears
  // lastClickX but moves no click.
  std::optional<Point> lastClickShown;

  void markSaved() { lastClickX = 0; }
};

// The drawing's list of records with its history, and how the working file takes them.
struct DrawingWork {
  DrawingWork() { history.followedBy(&namedFile); }
  DrawingWork(const DrawingWork&) = delete;  // the history tells this namedFile
  DrawingWork& operator=(const DrawingWork&) = delete;

  CanvasHistory history;
  NamedFileLines namedFile;            // which lines of the drawing's file the canvas shows
  SnapIndex snapIndex;                 // the points drawn on the canvas, for snapping
  bool workingFileFaultShown = false;  // said once until a write to the working file works
};

// What the window shows over the picture, as the user chose it.
struct ViewChoices {
  bool previewOn = true;            // the primitive shown between its clicks (key P)
  bool settingsFaultShown = false;  // the settings file's fault said once
  model::Record previewOf;          // the primitive the preview shows (kind Unknown: none)
  bool snapToDrawn = false;         // key S: the pointer lands on points drawn near it
  bool snapToGrid = false;          // key G: ... on the grid's points
  int gridStep = 8;                 // Shift+G steps through kGridSteps
  bool lineChain = false;  // key L: a line goes on from the last one's end (BASIC's LINE -(x,y))
  // Where an arrow key put the pointer: it stays there, not pulled to a drawn point.
  std::optional<Point> placedByKey;
};

// The saved screen blocks.
struct Snapshots {
  platform::ScreenBlock dialogUnderlay;  // (40,100)-(495,300) while the file dialog is up; empty
                                         // otherwise
  CanvasPicture canvasSnapshot;          // the canvas while the help program runs
};

// The 640x480 screen the drawing's READY.BAS draws on: a picture of its own, never shown.
// Primitives are drawn on it unclipped, after it has taken in the canvas as shown, so that a
// fill runs round through what lies beside the canvas as BASIC's PAINT does; the canvas then
// shows its part. Outside the canvas it holds black and what the drawing drew there.
struct BasicPicture {
  platform::Screen basicScreen;
};

// The file dialog and the drawing's file.
struct DialogState {
  int16_t menuGroup = 1;
  // The file the drawing was opened from or last saved to; none for a new or grey drawing.
  std::optional<std::string> currentFileName;
  // The BASIC program the drawing was read from, for the title; a save asks for a drawing's
  // name and never writes over it.
  std::optional<std::string> programName;
  // That file as it was when it was opened or last saved, to tell when another program has
  // changed it since.
  std::optional<platform::FileStamp> currentFileStamp;
  // Rescue files whose notice is still to come at start-up (kept due in the folder's lock).
  std::vector<std::string> unseenRescues;
  // The rescue that holds the whole drawing of its run, not only the work after a save; "" if
  // none.
  std::string rescueOfWholeDrawing;
  // Why the last run's work stays in the working file, where no rescue name could be made for
  // it; "" when it was rescued (or there was none).
  std::string workingFileKept;
};

// Picking (key E): the record chosen to be changed, where it was picked,
// and the index that finds the records under the cross.
struct PickState {
  bool picking = false;
  std::optional<size_t> picked;  // its place in the list
  Point pickedAt;                // where it was picked: Tab steps through the records there
  PlaceIndex places;
  std::string pickedDescription;  // the line that names the picked record ("" if none)
  uint64_t highlightShown = 0;    // what the overlay shows of it, as a key
};

// How the screen is being built and the captions drawn.
struct ScreenBuild {
  bool rebuildingScreen = false;  // while HELP runs and the screen is built again after it
  // HELLO has shown the about box since the dialog last closed: MAKE does nothing, and the
  // captions drawn meanwhile are yellow.
  bool aboutBoxShown = false;
};

// Everything the program remembers, for the whole run, in its named parts; one instance, owned
// by Program. A routine takes just the parts it works on, and a call names each part it passes.
struct ProgramState {
  PointerState pointer;
  ToolInput tool;
  DrawingWork work;
  Snapshots snapshots;
  BasicPicture basic;
  DialogState dialog;
  ScreenBuild build;
  ViewChoices view;
  PickState pick;
};

// A click on the canvas since the last New, Open or Save, or a step undone or redone that the
// named file holds otherwise: a save would change it.
inline bool HasUnsavedChanges(const ToolInput& tool, const DrawingWork& work) {
  return tool.lastClickX != 0 || work.namedFile.differsFrom(work.history);
}
inline bool HasUnsavedChanges(const ProgramState& st) {
  return HasUnsavedChanges(st.tool, st.work);
}

}  // namespace pb::model
