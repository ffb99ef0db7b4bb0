#pragma once
#include "model/floor.h"

namespace pb::model {

// A rectangle with both corners inclusive.
struct Rect {
  int x1, y1, x2, y2;
  constexpr bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// The fixed rectangles of the working screen and the dialogs, each defined once.
inline constexpr Rect kCanvas{15, 15, 520, 465};
inline constexpr Rect kCanvasTop{15, 15, 520, 260};
inline constexpr Rect kCanvasBottom{15, 261, 520, 465};
inline constexpr Rect kDialogArea{40, 100, 495, 300};
inline constexpr Rect kCommentBox{39, 99, 496, 171};
inline constexpr Rect kCommentWell{68, 122, 468, 147};
inline constexpr Rect kCommentWellShadow{72, 126, 463, 127};
inline constexpr Rect kToolWindowInterior{535, 158, 632, 231};
inline constexpr Rect kColourIndicatorOuter{544, 315, 620, 330};
inline constexpr Rect kColourIndicatorInner{547, 318, 617, 327};

// The title screen's two panels.
inline constexpr Rect kTitleOuterPanel{110, 100, 550, 330};
inline constexpr Rect kTitleInnerPanel{120, 180, 540, 320};

// The panels of the working screen, in the order they are drawn.
inline constexpr Rect kMenuGroup1Button{532, 15, 584, 58};
inline constexpr Rect kMenuGroup3Button{584, 15, 633, 58};
inline constexpr Rect kMenuGroup4Button{584, 58, 633, 100};
inline constexpr Rect kMenuGroup2Button{532, 58, 584, 100};
inline constexpr Rect kNextToolButton{567, 123, 584, 147};
inline constexpr Rect kPreviousToolButton{584, 123, 600, 147};
inline constexpr Rect kUndoButtonPanel{605, 123, 635, 147};
inline constexpr Rect kPointCounterWell{531, 123, 563, 147};
inline constexpr Rect kToolWindowPanel{530, 153, 637, 235};
inline constexpr Rect kCoordinatesWell{530, 249, 637, 293};
inline constexpr Rect kPalettePanel{530, 300, 635, 465};
inline constexpr Rect kCanvasFrame{10, 10, 525, 470};

// Black interiors blackened by the screen build (the tool window's is one row short of
// kToolWindowInterior, which ShowTool clears).
inline constexpr Rect kToolWindowBlack{535, 158, 632, 230};
inline constexpr Rect kCoordinatesInterior{535, 254, 632, 288};
// The palette grid's outer outline.
inline constexpr Rect kPaletteGrid{540, 310, 625, 455};

// Hit rectangles of the main loop.
inline constexpr Rect kPaletteArea{541, 336, 624, 454};
inline constexpr Rect kToolStepper{568, 124, 599, 146};
// Its next-tool half ends at this x and its previous-tool half starts at the other; the
// column between belongs to neither.
inline constexpr int kToolStepperNextRight = 583, kToolStepperPreviousLeft = 585;
inline constexpr Rect kUndoButton{606, 124, 634, 146};
inline constexpr Rect kMenuButtons{534, 16, 632, 99};
inline constexpr Rect kMenuGroup1{533, 16, 583, 58};
inline constexpr Rect kMenuGroup2{533, 59, 583, 99};
inline constexpr Rect kMenuGroup3{584, 16, 632, 58};
inline constexpr Rect kMenuGroup4{584, 59, 632, 99};

// The file dialog's panels and buttons as drawn (the hit rectangles below lie inside the faces).
inline constexpr Rect kUpperMessageWell{68, 122, 468, 147};
inline constexpr Rect kLowerMessageWell{68, 155, 468, 179};
inline constexpr int kDialogButtonTop = 203, kDialogHelpButtonTop = 251;
inline constexpr int kDialogButtonLefts[] = {73, 203, 333};  // left, middle, CLOSE
inline constexpr Rect kAboutBox{50, 110, 485, 190};

// Hit rectangles of the file dialog.
inline constexpr Rect kDialogLeftButton{74, 204, 136, 236};
inline constexpr Rect kDialogMiddleButton{204, 204, 266, 236};
inline constexpr Rect kDialogHelpButton{74, 252, 136, 284};
inline constexpr Rect kDialogCloseButton{334, 204, 396, 236};

// Text positions (rows and columns from 1).
inline constexpr int kPointCounterRow = 9, kToolNameRow = 11, kReadoutColumn = 68;
inline constexpr int kPointerReadoutRow = 17, kLastClickRow = 18;
inline constexpr int kCommentRow = 9, kCommentPromptColumn = 10, kCommentFirstColumn = 11,
                     kCommentLastColumn = 57, kCommentReadBackEnd = 58;
inline constexpr int kUpperMessageRow = 9, kLowerMessageRow = 11, kMessageColumn = 10;

}  // namespace pb::model
