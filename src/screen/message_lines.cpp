/*
 * Writes the dialog's two message lines and waits for the keys that answer them. The line
 * functions all end in ShowMessageLine, which pads a short text so that it wipes out the one
 * before. The waiting functions hold an AwaitingKeys object for as long as they read keys, and
 * ShowErrorAndWaitForEsc joins the two halves.
 */
#include "screen/message_lines.h"

#include <algorithm>

#include "model/layout.h"
#include "platform/display/cp437.h"
#include "platform/input/key_codes.h"

namespace pb {

namespace {

using platform::key::kEsc, platform::key::kExtended;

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

void ShowMessageLine(Program& p, int row, std::string_view text, int colour) {
  auto& screen = p.screen();
  screen.locate(row, kMessageColumn, false);
  screen.color(colour);
  screen.print(text);
  // The test also keeps the unsigned subtraction from wrapping round to a huge count when a text
  // is longer than the line.
  if (text.size() < kMessageWidth) screen.print(std::string(kMessageWidth - text.size(), ' '));
  screen.newLine();
}

}  // namespace

void ShowMessages(Program& p, std::string_view upper, std::string_view lower) {
  ShowUpperMessage(p, upper);
  ShowLowerMessage(p, lower);
}

void ShowUpperMessage(Program& p, std::string_view text, int colour) {
  ShowMessageLine(p, kUpperMessageRow, text, colour);
}

void ShowLowerMessage(Program& p, std::string_view text, int colour) {
  ShowMessageLine(p, kLowerMessageRow, text, colour);
}

void ShowOperationStart(Program& p, std::string_view upper, std::string_view label) {
  ShowUpperMessage(p, upper, 11);
  ShowLowerMessage(p, "", 11);
  // The name as the screen shows it: back from the disk's UTF-8 to code page 437.
  std::string target =
      std::string(label) + platform::UpperCaseCp437(platform::Utf8ToCp437(p.st.enteredFileName));
  // Only ever shortens: a 10-character label and a 50-character name make 60, cut to 47, and
  // ShowMessageLine then adds two blanks.
  target.resize(std::min(target.size(), kOperationStartWidth));
  ShowLowerMessage(p, target, 3);
}

void ShowIdleMessages(Program& p) {
  ShowMessages(p, messages::kIdleUpper, messages::kIdleLower);
}

void WaitForEsc(Program& p) {
  const platform::AwaitingKeys keys(p.pc.host());
  // An empty reading differs from Esc just as another key does, so the loop goes on in both cases.
  while (p.pc.keyboard.inkey() != platform::ControlKey(kEsc)) {
  }
}

// The error text still stands on both lines on return.
void ShowErrorAndWaitForEsc(Program& p, std::string_view upper, std::string_view lower) {
  ShowMessages(p, upper, lower);
  WaitForEsc(p);
}

std::string WaitForOneKey(Program& p) {
  const platform::AwaitingKeys keys(p.pc.host());
  std::string key(1, p.pc.keyboard.waitKey());
  // Left unread, the scan code would reach the next reader as a key of its own.
  if (key[0] == kExtended) key += p.pc.keyboard.waitKey();  // the scan code belongs to the key
  return key;
}

}  // namespace pb
