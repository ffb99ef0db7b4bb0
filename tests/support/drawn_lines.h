#pragma once
#include <string>

#include "support/story.h"

namespace pb::test {

// LINE clicks at (100,100) and (200,200), and at (120,300) and (300,300), with their records.
inline const std::string kLine = "l, 100 , 100 , 200 , 200 , 15 \r\n";
inline const std::string kSecondLine = "l, 120 , 300 , 300 , 300 , 15 \r\n";
inline const std::string kThirdLine = "l, 40 , 400 , 500 , 420 , 15 \r\n";

inline Story& DrawLine(Story& s) {
  return s.click(100, 100).click(200, 200);
}
inline Story& DrawSecondLine(Story& s) {
  return s.click(120, 300).click(300, 300);
}
inline Story& DrawThirdLine(Story& s) {
  return s.click(40, 400).click(500, 420);
}

}  // namespace pb::test
