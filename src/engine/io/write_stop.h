// How the stop that Files::StopAtWrite sets reaches the engine's other kinds of file. Each call to AdmitWrite stands
// for one write, in call order with the rest; past the stop nothing on disk changes any more, as after a kill.
#pragma once

#include "engine/io/files.h"

namespace Engine::Files {

struct WriteAdmission {
  bool made = true;
  std::function<void()> stop;  // Runs in place of the write that is the stop, once the writes before it have landed.
};
WriteAdmission AdmitWrite();
bool WritesStopped();

}  // namespace Engine::Files
