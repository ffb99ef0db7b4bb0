/*
 * Queues key strokes on a Story, runs the file-name entry on them and checks the name it gives,
 * the two message lines and the echoed text. The keys go in before the routine starts, and
 * PrepareScreen and DrawFileDialog come first too, since the entry writes into the dialog they put
 * up. RunRoutine then tells whether the entry returned or still waits for more keys. The last test
 * goes through the program's file menu instead and follows what the host was told about waiting
 * for keys.
 */
#include "screen/file_name_entry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/file_dialog.h"
#include "loops/whole_house.h"
#include "support/file_menu.h"
#include "support/routine.h"
#include "support/story.h"

namespace pb::test {
namespace {

struct NameCase {
  const char* name;
  std::vector<std::string> keys;  // each one key, as the keyboard delivers it
  // Holds nullopt where the entry gives no name, as after Esc; Enter alone gives an empty string,
  // which is a different result.
  std::optional<std::string> entered;
};

void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.name;
}

// Makes one key of each character, so it cannot express an extended key, whose two characters must
// arrive together as one string.
std::vector<std::string> Keys(std::string_view typed) {
  std::vector<std::string> keys;
  for (char c : typed) keys.emplace_back(1, c);
  return keys;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class FileNameEntry : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNameEntry, GivesTheTypedName) {
  const NameCase& c = GetParam();
  Story s;
  PrepareScreen(s);
  // The link's name is in capitals because the entry turns the typed "worklink" into WORKLINK
  // before the name can match anything on the disk.
  std::filesystem::create_symlink("BWCO_SYS.BW1", s.dir() / "WORKLINK");
  DrawFileDialog(s.pc(), s.st().snapshots, s.st().build);
  for (const std::string& k : c.keys) s.press(k);
  std::optional<std::string> entered;
  // Each case's keys end in Enter or Esc; without one of them the entry would still be waiting and
  // this would fail before the name is compared.
  ASSERT_EQ(RunRoutine(s, [&](Program& p) { entered = EnterFileName(p.pc); }), Ended::Returned);
  EXPECT_EQ(entered, c.entered);
}

const std::vector<std::string> kEnter{"\r"}, kEsc{"\x1b"}, kBackspace{"\b"};

// The length cases turn on 35 cells: of 40 q's the last five are dropped, so one Backspace removes
// the 35th and z takes its place, giving 34 Q's and a Z. The extended key is built with an
// explicit length of 2, because its leading character 0 would otherwise end the literal; both
// characters land in the name, which is why three are expected after "a".
INSTANTIATE_TEST_SUITE_P(
    FileDialog, FileNameEntry,
    ::testing::Values(NameCase{"LowerCaseComesBackUpper", Keys("story1.pb\r"), "STORY1.PB"},
                      // Typed in code page 437, upper-cased there, given as the disk's UTF-8.
                      NameCase{"CodePageLettersUpper", Keys("\x84\x94\x81\x82\xa4\x86\x87\r"),
                               "\u00c4\u00d6\u00dc\u00c9\u00d1\u00c5\u00c7"},
                      NameCase{"BlankIgnored", Keys("a b  c\r"), "ABC"},
                      NameCase{"FortyKeepsThirtyFive", Keys(std::string(40, 'q') + "\r"),
                               std::string(35, 'Q')},
                      NameCase{"BackspaceFreesACell", Keys(std::string(40, 'q') + "\bz\r"),
                               std::string(34, 'Q') + "Z"},
                      NameCase{"TwoLettersBackspaceEnter", Keys("ab\b\r"), "A"},
                      NameCase{"BackspaceOnEmptyDoesNothing", Keys("\b\b\bx\r"), "X"},
                      NameCase{"EnterAloneIsEmpty", kEnter, ""},
                      NameCase{"ExtendedKeyStoresBothCharacters",
                               Keys("a") + std::vector<std::string>{std::string("\0;", 2)} + kEnter,
                               std::string("A\0;", 3)},
                      NameCase{"ControlCharactersCount", Keys("a\x01\r"), "A\x01"},
                      NameCase{"WorkingFileUpper", Keys("BWCO_SYS.BW1\r"), std::nullopt},
                      NameCase{"WorkingFileLower", Keys("bwco_sys.bw1\r"), std::nullopt},
                      NameCase{"WorkingFileByPath", Keys("./bwco_sys.bw1\r"), std::nullopt},
                      NameCase{"WorkingFileByLink", Keys("worklink\r"), std::nullopt},
                      NameCase{"EscGivesNoName", Keys("abc") + kEsc, std::nullopt},
                      NameCase{"EscAfterBackspaces", Keys("ab\b\b\b") + kEsc, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileNameEntryScreen, PromptsAndEchoesFromColumn23InLightBlue) {
  Story s;
  PrepareScreen(s);
  DrawFileDialog(s.pc(), s.st().snapshots, s.st().build);
  s.type("ab\bcd");
  // No Enter is queued, so the run stops inside the entry with the prompt still up. The Backspace
  // takes back the b, leaving a, c and d.
  ASSERT_EQ(RunRoutine(s, [](Program& p) { EnterFileName(p.pc); }), Ended::StillWaiting);
  EXPECT_EQ(s.upperMessage(), " FILE NAME : ACD                                 ");
  EXPECT_EQ(s.lowerMessage(), " <FILE NAME> + ENTER                 ESC = QUIT  ");
  EXPECT_EQ(s.textAt(9, 23, 3), "ACD");
  // Every lit pixel of the echoed cells is colour 9.
  for (int y = 128; y < 144; ++y)
    for (int x = 176; x < 200; ++x) {
      const int colour = s.pixel(x, y);
      if (colour != 0) {
        // Row 9 begins at y (9 - 1) * 16 = 128 and column 23 at x (23 - 1) * 8 = 176; three cells
        // of 8 end before 200. The assertion stops at the first wrong pixel instead of reporting
        // up to 384 of them.
        ASSERT_EQ(colour, 9) << x << "," << y;
      }
    }
}

TEST(FileNameEntryScreen, EscRestoresTheIdleMessages) {
  Story s;
  PrepareScreen(s);
  DrawFileDialog(s.pc(), s.st().snapshots, s.st().build);
  s.type("abc").press(key::kEsc);
  ASSERT_EQ(RunRoutine(s, [](Program& p) { EnterFileName(p.pc); }), Ended::Returned);
  EXPECT_EQ(s.upperMessage(), messages::kIdleUpper);
  EXPECT_EQ(s.lowerMessage(), messages::kIdleLower);
}

// Unlike Esc, Enter does not bring the idle messages back.
TEST(FileNameEntryScreen, EnterLeavesThePromptAndTheName) {
  Story s;
  PrepareScreen(s);
  DrawFileDialog(s.pc(), s.st().snapshots, s.st().build);
  s.type("x1").press(key::kEnter);
  ASSERT_EQ(RunRoutine(s, [](Program& p) { EnterFileName(p.pc); }), Ended::Returned);
  EXPECT_EQ(s.upperMessage(), " FILE NAME : X1                                  ");
}

// A touch screen's keyboard comes while the entry waits for keys, and for a question after it.
TEST(FileNameEntryKeys, TheHostKnowsWhileTheEntryWaitsForKeys) {
  Story s;
  FileMenu menu{s};
  s.startWorking();
  s.run();
  EXPECT_EQ(s.host().keyWaits, std::vector<bool>{}) << "the working screen takes clicks";
  menu.group(1).left();  // OPEN asks for the name
  s.press(key::kEsc).run();
  EXPECT_EQ(s.host().keyWaits, (std::vector<bool>{true, false}));
  // Forgets the first visit's true and false, so that the sequence below starts with the second
  // OPEN.
  s.host().keyWaits.clear();
  s.click(150, 150).click(250, 250);  // a change: OPEN warns after the name
  menu.group(1).left().name("NONE");
  s.press(key::kEsc).run();  // back at the warning: the name is asked again
  const std::vector<bool>& waits = s.host().keyWaits;
  // Must stop the test when there are fewer entries, since begin() + 5 below would run past the
  // end. Entries after the fifth are not looked at.
  ASSERT_GE(waits.size(), 5u);
  EXPECT_EQ(std::vector<bool>(waits.begin(), waits.begin() + 5),
            (std::vector<bool>{true, false, true, false, true}))
      << "the name, then the warning, then the name again, each waiting for keys alone";
}

}  // namespace
}  // namespace pb::test
