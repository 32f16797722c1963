#include "gameplay/logic/layered/systems/figure_bank_system.h"

#include "gameplay/logic/layered/game_state.h"

namespace Kestrel::Layered {

ShapeColor FigureBankSystem::ValidateShapeColor(ShapeColor color) {
  const int value = static_cast<int>(color);
  return value >= 1 && value <= 8 ? color : static_cast<ShapeColor>(Random::Shared().Next(1, 8));
}

void FigureBankSystem::SetFigure(FigureId figureId, int width, int height, ShapeColor color,
                                 std::span<const int> cellValues) {
  color = ValidateShapeColor(color);
  FigureData figure{figureId, width, height, color, {}};
  for (const int value : cellValues) figure.Cells.push_back({value});
  auto& figures = GameState().Figures;
  if (const auto same = std::ranges::find(figures, figureId, &FigureData::FigureId); same != figures.end())
    *same = std::move(figure);
  else
    figures.push_back(std::move(figure));
  std::uint64_t blockMap = 0;
  for (std::size_t i = 0; i < cellValues.size(); ++i)
    if (cellValues[i] != 0) blockMap |= std::uint64_t{1} << (i % 64);
  Send(Messages::SetFigure{figureId, width, height, static_cast<std::int64_t>(blockMap), color});
}

void FigureBankSystem::RemoveFigure(FigureId figureId) {
  std::erase_if(GameState().Figures, [&](const FigureData& figure) { return figure.FigureId == figureId; });
  Send(Messages::RemoveFigure{figureId});
}

void FigureBankSystem::ClearFigures() {
  auto& figures = GameState().Figures;
  for (const FigureData& figure : figures) Send(Messages::RemoveFigure{figure.FigureId});
  figures.clear();
}

}  // namespace Kestrel::Layered
