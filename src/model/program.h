#pragma once
#include "model/floor.h"
#include "model/program_state.h"
#include "platform/pc.h"

namespace pb::model {

// The running program: the PC it runs on and its state. Every routine takes it by reference.
struct Program {
  explicit Program(platform::Pc& pc) : pc(pc) {}
  platform::Pc& pc;
  ProgramState st;

  platform::Screen& screen() { return pc.screen; }
};

}  // namespace pb::model
