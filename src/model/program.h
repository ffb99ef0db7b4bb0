#pragma once
#include "model/floor.h"
#include "model/program_state.h"
#include "platform/pc.h"

namespace pb::model {

// The running program: the PC it runs on and its state. The routines that run a whole user
// action take it; the others take the screen or the part of the state they work on.
struct Program {
  explicit Program(platform::Pc& pc) : pc(pc) {}
  platform::Pc& pc;
  ProgramState st;

  platform::Screen& screen() { return pc.screen; }
};

}  // namespace pb::model
