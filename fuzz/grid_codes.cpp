// The codes of a starting board, one line to a cell.
#include "gameplay/classic/grid_codes.h"
#include "fuzz/fuzz_app.h"

using namespace Kestrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  for (const std::string_view cell : Engine::Split(Fuzzing::TextOf(data, size), "\n"))
    for (const std::string_view code : Engine::Split(cell, "|")) {
      GetMechanicBlockTypeFromCellStringValueQry::Execute(code);
      GetCellIntValueFromStringCodeQry::Execute(code);
    }
  return 0;
}
