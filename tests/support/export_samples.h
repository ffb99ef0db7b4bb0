#pragma once
#include <string>
#include <string_view>

#include "export/basic_export.h"
#include "export/basic_statements.h"
#include "loops/whole_house.h"
#include "support/story.h"

// Drawings and the BASIC they become, shared by the export and converter tests.
namespace pb::test::samples {

// A box, a circle and a parallelogram.
inline constexpr std::string_view kWorkedDrawing =
    "lb, 100 , 50 , 300 , 200 , 15 \r\n"
    "c, 250 , 240 , 30 , 4 \r\n"
    "lD, 20 , 30 , 60 , 30 , 30 , 80 , 2 \r\n";
inline constexpr std::string_view kWorkedStatements =
    "LINE ( 100 , 50 )-( 300 , 200 ), 15 ,B\r\n"
    "CIRCLE ( 250 , 240 ), 30 , 4 \r\n"
    "LINE ( 20 , 30 )-( 60 , 30 ), 2 \r\n"
    "LINE ( 20 , 30 )-( 30 , 80 ), 2 \r\n"
    "LINE ( 30 , 80 )-( 70 , 80 ), 2 \r\n"
    "LINE ( 70 , 80 )-( 60 , 30 ), 2 \r\n";

// One record of every kind, drawn on a black canvas so that each shows.
inline constexpr std::string_view kEveryKindDrawing =
    "lbf, 40 , 40 , 120 , 90 , 1 \r\n"
    "l, 20 , 300 , 500 , 320 , 15 \r\n"
    "lH, 20 , 340 , 500 , 340 , 14 \r\n"
    "lb, 150 , 40 , 260 , 120 , 12 \r\n"
    "lD, 300 , 60 , 420 , 60 , 330 , 140 , 10 \r\n"
    "c, 200 , 220 , 50 , 11 \r\n"
    "p2, 200 , 220 , 5 , 11 \r\n"
    "ps, 480 , 450 , 13 \r\n"
    "rem,the house, with a door , and a roof\r\n"
    "lb, 60 , 380 , 160 , 440 , 6 \r\n"
    "p, 100 , 410 , 6 \r\n";
inline constexpr std::string_view kEveryKindStatements =
    "LINE ( 40 , 40 )-( 120 , 90 ), 1 ,BF\r\n"
    "LINE ( 20 , 300 )-( 500 , 320 ), 15 ,\r\n"
    "LINE ( 20 , 340 )-( 500 , 340 ), 14 ,,&HF\r\n"
    "LINE ( 150 , 40 )-( 260 , 120 ), 12 ,B\r\n"
    "LINE ( 300 , 60 )-( 420 , 60 ), 10 \r\n"
    "LINE ( 300 , 60 )-( 330 , 140 ), 10 \r\n"
    "LINE ( 330 , 140 )-( 450 , 140 ), 10 \r\n"
    "LINE ( 450 , 140 )-( 420 , 60 ), 10 \r\n"
    "CIRCLE ( 200 , 220 ), 50 , 11 \r\n"
    "PAINT ( 200 , 220 ), 5 , 11 \r\n"
    "PSET ( 480 , 450 ), 13 \r\n"
    "REM the house, with a door , and a roof\r\n"
    "LINE ( 60 , 380 )-( 160 , 440 ), 6 ,B\r\n"
    "PAINT ( 100 , 410 ), 6 \r\n";

inline std::string WithHeader(std::string_view statements) {
  return BasicHeader() + std::string(statements);
}

// Queues a click on MAKE in the open dialog of menu group 4, the name and Enter.
inline Story& QueueMake(Story& s, std::string_view name) {
  return s.click(100, 220).type(name).press(key::kEnter);
}
// MAKE in a dialog that is already open, run until the script ends.
inline Story& MakeInOpenDialog(Story& s, std::string_view name) {
  return QueueMake(s, name).run();
}
// Opens menu group 4 and runs MAKE on a name; the dialog stays open afterwards.
inline Story& Make(Story& s, std::string_view name) {
  s.click(600, 80);
  return MakeInOpenDialog(s, name);
}

// The BASIC statements one record becomes.
inline std::string StatementsOf(const model::Record& record) {
  std::string out(BasicStatementsRoom(record.text), '\0');
  out.resize(static_cast<size_t>(PutBasicStatements(out.data(), record) - out.data()));
  return out;
}

}  // namespace pb::test::samples
