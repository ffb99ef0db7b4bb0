/*
 * Writes the dialog's two message lines and runs the waits that hold an error on them until a key
 * arrives. Fixed texts and operation targets alike pass through ShowMessageLine, which sets the
 * column and width for both rows. The waits block the caller and leave the lines as they are, so
 * putting the idle texts back is a separate step.
 */
#include "screen/message_lines.h"

#include <algorithm>

#include "model/layout.h"
#include "platform/display/cp437.h"
#include "platform/input/key_codes.h"
#include "screen/floor.h"
#include "screen/text_cells.h"

namespace pb::screen {

namespace {

using platform::key::kEnter, platform::key::kEsc, platform::key::kExtended;

// Every message covers the one before it completely.
static_assert(messages::kIdleUpper.size() == 49 && messages::kIdleLower.size() == 49);
static_assert(messages::kNotSavedUpper.size() == 48 && messages::kNotSavedLower.size() == 48);
static_assert(messages::kNotFoundUpper.size() == 49 && messages::kNotFoundLower.size() == 49);
static_assert(messages::kExistsUpper.size() == 49 && messages::kExistsLower.size() == 49);
static_assert(messages::kBadNameUpper.size() == 49 && messages::kBadNameLower.size() == 49);
static_assert(messages::kWorkingFileFaultUpper.size() == 49);
static_assert(messages::kWriteFailedUpper.size() == 49 && messages::kReadFailedUpper.size() == 49);
static_assert(messages::kInPlaceFailedUpper.size() == 49);

constexpr size_t kMessageWidth = 49, kOperationStartWidth = 47;
static_assert(messages::kFileNamePrompt.size() == 49 && messages::kFileNameHint.size() == 48);

// The fixed width lets a shorter text, even an empty one, replace a full 49-character line without
// leaving its tail behind.
void ShowMessageLine(platform::Screen& screen, int row, std::string_view text, int colour) {
  PrintAt(screen, row, model::kMessageColumn, colour, text, kMessageWidth);
  screen.newLine();
}

}  // namespace

void ShowMessages(platform::Screen& screen, std::string_view upper, std::string_view lower) {
  ShowUpperMessage(screen, upper);
  ShowLowerMessage(screen, lower);
}

void ShowUpperMessage(platform::Screen& screen, std::string_view text, int colour) {
  ShowMessageLine(screen, model::kUpperMessageRow, text, colour);
}

void ShowLowerMessage(platform::Screen& screen, std::string_view text, int colour) {
  ShowMessageLine(screen, model::kLowerMessageRow, text, colour);
}

void ShowOperationStart(platform::Screen& screen, std::string_view upper, std::string_view label,
                        std::string_view fileName) {
  ShowUpperMessage(screen, upper, 11);
  ShowLowerMessage(screen, "", 11);
  // The name as the screen shows it: back from the disk's UTF-8 to code page 437.
  std::string target =
      std::string(label) + platform::UpperCaseCp437(platform::Utf8ToCp437(fileName));
  // Cut after the conversion, so the limit counts screen characters, not UTF-8 bytes: a
  // 12-character label and a 40-character name make 52, and the name's last 5 are dropped. A
  // shorter target keeps its length.
  target.resize(std::min(target.size(), kOperationStartWidth));
  ShowLowerMessage(screen, target, 3);
}

void ShowIdleMessages(platform::Screen& screen) {
  ShowMessages(screen, messages::kIdleUpper, messages::kIdleLower);
}

// Other keys are read and dropped. Typed-ahead keys are not discarded here, so an Esc already
// waiting ends it at once.
void WaitForEsc(platform::Pc& pc) {
  const platform::AwaitingKeys keys(pc.input);
  while (pc.keyboard.inkey() != platform::ControlKey(kEsc)) {
  }
}

void ShowErrorAndWaitForEsc(platform::Pc& pc, std::string_view upper, std::string_view lower) {
  ShowMessages(pc.screen, upper, lower);
  WaitForEsc(pc);
}

void ShowErrorAndWaitForEscOrEnter(platform::Pc& pc, std::string_view upper,
                                   std::string_view lower) {
  ShowMessages(pc.screen, upper, lower);
  // Comes after the message is drawn and before the first read, so an Enter typed earlier cannot
  // dismiss an error the user has not seen.
  pc.keyboard.discardTypedAhead();
  const platform::AwaitingKeys keys(pc.input);
  for (;;) {
    const std::string key = pc.keyboard.inkey();
    if (key == platform::ControlKey(kEsc) || key == platform::ControlKey(kEnter)) return;
  }
}

void ShowErrorAndReturnToIdle(platform::Pc& pc, std::string_view upper, std::string_view lower) {
  ShowErrorAndWaitForEsc(pc, upper, lower);
  ShowIdleMessages(pc.screen);
}

// Gives one character for a plain key, two for an extended one; a scan code left unread would pass
// for the next key.
std::string WaitForOneKey(platform::Pc& pc) {
  const platform::AwaitingKeys keys(pc.input);
  std::string key(1, pc.keyboard.waitKey());
  if (key[0] == kExtended) key += pc.keyboard.waitKey();  // the scan code belongs to the key
  return key;
}

}  // namespace pb::screen
