// What the rest of the game knows of a dealt shape. It is a plain value, so whoever needs it after the shape has been
// placed, and its view destroyed, keeps a copy.
#pragma once

#include "prelude.h"
#include "shared/data/shape.h"

namespace Kestrel {

struct IData {
  std::vector<int> Data;  // Cell values, row by row.
  int Rows = 0, Cols = 0;
  Kestrel::ShapeColor ShapeColor = Kestrel::ShapeColor::Open;
  std::shared_ptr<Kestrel::ShapeData> ShapeData;  // Never null for a shape of the bank.
  std::shared_ptr<ShapeDTO> ShapeDto;
};

}  // namespace Kestrel
