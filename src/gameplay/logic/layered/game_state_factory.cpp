/*
 * Turns integer grids, one per layer, into the starting state of a layered board. GatherTileValues
 * packs the grids into one flat array with a range of totalCells slots for each layer, and Create
 * expects an array of exactly that shape. Create first spreads multiplier values over the layers
 * of the tiles they contain, then walks archetype by archetype and cell by cell, recording each
 * tile's state, id, flags and footprint together. Curtain hit points are stacked only after that
 * walk, since they depend on one another. The mechanics are sorted last, and the sorted list
 * decides whether butterflies may spawn.
 */
#include "gameplay/logic/layered/game_state_factory.h"

#include "gameplay/core/block_types.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/core/mechanics_state.h"
#include "gameplay/scoring/score_strategies.h"
#include "shared/data/config_providers.h"
#include "shared/data/mechanic_configs.h"

namespace Kestrel::Layered {

namespace {

using enum MechanicBlockTypes;

// A view into the caller's array, not a copy, so it is indexed by board cell and shows any rewrite
// made by FixMultiplierTiles.
std::span<const CellValue> LayerValues(std::span<const CellValue> tileValues, TileLayer layer, int totalCells) {
  return tileValues.subspan(BoardLogic::GetLayerRange(layer, totalCells).first, totalCells);
}

// A size of zero is refused as well as an overhang, which is how groups that GetGroupSize could
// not measure are dropped. On a board 8 wide, a root at x 6 takes a width of 2 (6 + 2 = 8) but not
// 3.
bool FitsBoard(CellPosition root, TileSize size, int width, int height) {
  const auto [x, y] = MathHelper::GetCoordinates(width, root);
  return size.Width >= 1 && size.Height >= 1 && x + size.Width <= width && y + size.Height <= height;
}

}  // namespace

// Reads the mode and configuration once, so that Create depends on nothing but its arguments. The
// score strategy is held by plain pointer and not owned by the settings.
GameStateSettings GameStateSettings::Current(bool checkMode) {
  const GameModes mode = GameStates::Get().GameMode();
  const auto effects = CurrentConfig<EffectsConfig>();
  const auto scoreGoal = GetScoreGoalQry::Execute();
  return {
      .Config =
          {
              .CheckMode = checkMode,
              .ShowTargetScorePoints = mode == GameModes::Journey && scoreGoal && scoreGoal->targetValue > 0,
              .AllowCameraShake = effects->cameraShakeEnabled,
              .MinClearsForCameraShake = effects->cameraShakeEnabledAfterClears,
              .MinBankRefreshCountForBoardClearBonus = CurrentConfig<BoardClearConfig>()->minBrc,
          },
      .ScoreStrategy = &IScoreStrategy::For(mode),
      .StreakConfig = *CurrentConfig<ScoreStreakConfig>(),
      .ButterflyConfig = MechanicsState::GetButterflyConfig(),
  };
}

TileValues GameStateFactory::GatherTileValues(const TileArchetypes& archetypes, int totalCells,
                                              std::span<const int> baseLayer,
                                              std::span<const std::pair<MechanicBlockTypes, std::vector<int>>> layers) {
  // Sized for every archetype's layer up front, so a layer that is absent, left out or shorter
  // than the board keeps default values in its remaining slots.
  TileValues gathered{.Values = std::vector<CellValue>(static_cast<std::size_t>(totalCells) * archetypes.Count())};
  const auto copy = [&](MechanicBlockTypes type, std::span<const int> values) {
    // The length must be checked before writing: surplus values would run on past this layer's
    // range. A shorter layer is accepted and fills only its first cells.
    if (std::ssize(values) > totalCells) {
      Log::Error("[LogicLayer] The {} layer holds {} values, more than the board's {}; it is left out", type,
                 values.size(), totalCells);
      return false;
    }
    const int first = BoardLogic::GetLayerRange(archetypes.GetLayer(type), totalCells).first;
    for (int i = 0; i < std::ssize(values); ++i) gathered.Values[first + i] = {values[i]};
    return true;
  };
  if (!baseLayer.empty()) copy(Normal, baseLayer);
  // With no layers listed the board counts as Normal only, and NoNormalLayer stays true even if a
  // base grid was copied.
  if (layers.empty()) {
    gathered.PresentMechanics = {Normal};
    return gathered;
  }
  for (const auto& [type, values] : layers) {
    // Tested before copy runs, because copy asks the archetypes for the layer of the kind.
    if (!archetypes.Holds(type)) {
      Log::Error("[LogicLayer] A layer of kind {} is no mechanic of the board; it is left out", static_cast<int>(type));
      continue;
    }
    // A Normal entry only marks the mechanic as present; its own values are not read, since the
    // cells of that layer come from baseLayer.
    if (type == Normal) {
      gathered.NoNormalLayer = false;
      gathered.PresentMechanics.push_back(type);
    } else if (copy(type, values)) {
      gathered.PresentMechanics.push_back(type);
    }
  }
  return gathered;
}

GameState GameStateFactory::Create(const GameStateSettings& settings, bool isNewGame, int width, int height,
                                   std::shared_ptr<const TileArchetypes> tileArchetypes,
                                   std::span<CellValue> tileValues,
                                   std::span<const MechanicBlockTypes> presentMechanics, const CompatibleSave& save) {
  // The reference stays valid after the pointer is moved into the state below, because the state
  // then keeps the same object alive. The pointer must not be null.
  const TileArchetypes& archetypes = *tileArchetypes;
  GameState state;
  std::tie(state.TotalCells, state.TotalTiles) =
      MathHelper::CalculateTotalCellsAndTotalTiles(width, height, archetypes.Count());
  // Thrown before anything is rewritten, so the caller's values are untouched when the size is
  // wrong.
  if (std::ssize(tileValues) != state.TotalTiles)
    throw std::invalid_argument(fmt::format("{} tile values for {} slots", tileValues.size(), state.TotalTiles));
  // Has to precede the walk: the blocks it writes into other layers become tiles only if they are
  // there when those layers are read.
  FixMultiplierTiles(archetypes, state.TotalCells, tileValues);

  state.Config = settings.Config;
  state.Width = width;
  state.Height = height;
  state.TileArchetypes = std::move(tileArchetypes);
  state.ScoreStrategy = settings.ScoreStrategy;
  state.Score = save.Score;
  state.StreakData =
      StreakData::Make(save.StreakCount, save.StreakResetCounter, save.MaxNonClearPlacementsForStreakReset,
                       save.MovesContributingToStreakCount, settings.StreakConfig);
  state.FilledCells.assign(state.TotalCells, {});
  state.TileStates.assign(state.TotalTiles, {});
  state.RedirectionMap.resize(state.TotalTiles);
  // Every slot starts out redirecting to itself; placing a tile below updates the map for its
  // footprint.
  for (int i = 0; i < state.TotalTiles; ++i) state.RedirectionMap[i] = {i};
  state.ObscuredCells.assign(archetypes.GetLayersWhichObscure().size(), CellBits(state.TotalCells));

  std::vector<CumulativeHealthGroup> groups;
  // Two ways to make a large tile only once: `covered` marks the cells of tiles whose archetype
  // fixes their size, while `seen` lists the values already handled in the current layer, for
  // tiles sized by their group.
  CellBits covered(state.TotalCells);
  std::vector<CellValue> seen;
  // Ids start at 1 and advance only when a tile is really made, so they run without gaps in
  // archetype order, then cell order. Three tiles get 1, 2 and 3, and NextTileId ends as 4.
  TileId nextTileId{1};
  for (const TileArchetype& archetype : archetypes.GetAll()) {
    seen.clear();
    const auto values = LayerValues(tileValues, archetype.Layer, state.TotalCells);
    for (CellPosition p{0}; p.value < state.TotalCells; ++p.value) {
      const CellValue v = values[p.value];
      if (v == EmptyCell) continue;
      TileSize size = archetype.Size.value_or(TileSize::Base());
      if (archetype.HasFlags(TileFlags::Scalable)) {
        if (archetype.Size) {
          if (covered.Test(p)) continue;
        } else {
          if (Contains(seen, v)) continue;
          // Noted before the size is checked, so a group that does not fit is logged once rather
          // than at each of its cells.
          seen.push_back(v);
          size = GetGroupSize(width, p.value, values);
        }
        if (!FitsBoard(p, size, width, height)) {
          Log::Error("[LogicLayer] A {} at cell {} would reach past the board's edge; it is left out", archetype.Type,
                     p.value);
          continue;
        }
        // Marked only after the fit check, so that no cell outside the board is touched.
        if (archetype.Size) BoardLogic::ModifyObscuredCells(width, p, size, true, covered);
      }
      if (ShouldTileBeExcluded(archetype, values, p)) continue;

      const TileIndex slot = BoardLogic::GetTileIndex(p, archetype.Layer, state.TotalCells);
      const DecodedTileState decoded = CellValueDecoder::DecodeTypedCellValue(archetype.Type, v);
      state.TileStates[slot.value] = {nextTileId,
                                      decoded.Variant,
                                      decoded.TileHp,
                                      decoded.TileShield,
                                      archetype.MovementCooldownInMoves,
                                      archetype.MovementCooldownInBanks,
                                      size,
                                      decoded.GroupId};
      state.TileIdToTileIndexLookup[nextTileId] = slot;
      if (archetype.Type == Curtain) {
        const auto color = static_cast<ShapeColor>(decoded.Variant.value);  // a curtain's variant is its colour
        groups.push_back({decoded.GroupId, slot, color});
        state.TileAbsorptionGoals.push_back({nextTileId, color});
      }
      ++nextTileId.value;
      BoardLogic::ModifyFlagsAndRedirectionMap(width, true, p, archetype.Layer, size, state.FilledCells,
                                               state.RedirectionMap);
      // The index is negative for a layer that does not obscure; otherwise it selects that layer's
      // own bit set in ObscuredCells.
      if (const int obscuring = archetypes.GetObscuringLayerIndex(archetype.Layer); obscuring >= 0)
        BoardLogic::ModifyObscuredCells(width, p, size, true, state.ObscuredCells[obscuring]);
    }
  }
  // Only a new game stacks the curtains; otherwise the hit points stay as decoded from the values.
  if (isNewGame) ProcessCumulativeHealthGroups(std::move(groups), state.TileStates);

  state.NextTileId = nextTileId;
  state.PresentMechanics = GetSortedMechanics(archetypes, presentMechanics);
  state.DynamicSpawnData = ResolveDynamicSpawns(settings, state.PresentMechanics);
  return state;
}

// Normal is added if missing, so the result is never empty. The sort is stable: kinds on the same
// layer keep the caller's order, and duplicates are kept.
std::vector<MechanicBlockTypes> GameStateFactory::GetSortedMechanics(
    const TileArchetypes& archetypes, std::span<const MechanicBlockTypes> presentMechanics) {
  std::vector<MechanicBlockTypes> sorted(presentMechanics.begin(), presentMechanics.end());
  if (!Contains(sorted, Normal)) sorted.push_back(Normal);
  std::ranges::stable_sort(sorted, {}, [&](MechanicBlockTypes type) { return archetypes.GetLayer(type).value; });
  return sorted;
}

// Gives at most one entry, for butterflies, and none unless the kind is present and has a
// configuration. Curves that could never give a positive chance are replaced by the fallback ones.
std::vector<DynamicSpawnConfig> GameStateFactory::ResolveDynamicSpawns(
    const GameStateSettings& settings, std::span<const MechanicBlockTypes> presentMechanics) {
  if (!Contains(presentMechanics, Butterfly) || !settings.ButterflyConfig) return {};
  const ButterflyMechanicDataModel& butterfly = *settings.ButterflyConfig;
  return {{
      .TileType = Butterfly,
      .ProbabilityCurves = IsGoalUnreachableForDynamicSpawnProbabilities(butterfly.probabilities)
                               ? GetFallbackDynamicSpawnProbabilities()
                               : butterfly.probabilities,
      .ClampToGoal = butterfly.noMoreButterfliesThanGoal,
      .MaxCellsOnBoard = butterfly.maxButterfliesOnScreen,
      .WithFlags = TileFlags::LandingSpot,
      .WithoutFlags = TileFlags::BlocksLandingSpot,
      .EntryType = TileEntryType::FlyIntoBoard,
  }};
}

// An empty list also counts as unreachable, as all_of holds for no elements, and so leads to the
// fallback curves.
bool GameStateFactory::IsGoalUnreachableForDynamicSpawnProbabilities(std::span<const Curve> curves) {
  return std::ranges::all_of(curves, IsAnimationCurveAlwaysNonPositive);
}

// Looks at the key values only, not at the curve between them; a curve without keys passes.
bool GameStateFactory::IsAnimationCurveAlwaysNonPositive(const Curve& curve) {
  return std::ranges::all_of(curve.keys, [](const Keyframe& key) {
    const float v = key.value;
    // Zero passes through the second test. For a positive value the relative term can never win,
    // so the limit is 8 times the smallest normal float, about 9.4e-38; a key of 0.0001 already
    // makes the curve positive.
    return v < 0 || std::abs(v) < std::max(1e-6f * std::abs(v), 8 * std::numeric_limits<float>::min());
  });
}

std::vector<Curve> GameStateFactory::GetFallbackDynamicSpawnProbabilities() {
  return {Curve{{{0, 0.3f}, {1, 0.2f}}}, Curve{{{0, 0.2f}, {1, 0.15f}}}, Curve{{{0, 0.15f}, {1, 0.1f}}}};
}

// `min` must be the first cell holding the value; the group is taken to fill the box from there to
// the last such cell, which is not verified. On a board 8 wide, cells 10 and 19 are (2, 1) and (3,
// 2), giving 2 by 2.
TileSize GameStateFactory::GetGroupSize(int boardWidth, int min, std::span<const CellValue> layerValues) {
  const CellValue v = layerValues[min];
  int last = min;
  for (int i = 0; i < std::ssize(layerValues); ++i)
    if (layerValues[i] == v) last = i;
  // Negative sizes are raised to 0 before the narrowing cast, where -1 would otherwise become 255.
  const auto [w, h] = MathHelper::GetSize(min % boardWidth, min / boardWidth, last % boardWidth, last / boardWidth);
  // A group whose last cell lies left of its first has no width, and is left out by the caller.
  return {static_cast<std::uint8_t>(std::max(w, 0)), static_cast<std::uint8_t>(std::max(h, 0))};
}

// Keeps a value that belongs to another kind from also becoming a Normal tile. Archetypes other
// than Normal are never excluded here.
bool GameStateFactory::ShouldTileBeExcluded(const TileArchetype& archetype, std::span<const CellValue> layerValues,
                                            CellPosition cell) {
  const int v = layerValues[cell.value].value;
  return archetype.Type == Normal && BlockTypes::GetHighestLayerBlockTypeInCellValue(v) != Normal &&
         v != BlockTypes::SpecialIdx;
}

void GameStateFactory::FixMultiplierTiles(const TileArchetypes& archetypes, int totalCells,
                                          std::span<CellValue> tileValues) {
  const int first = BoardLogic::GetLayerRange(archetypes.Get(Multiplier).Layer, totalCells).first;
  DecodedTiles decoded;
  for (int cell = 0; cell < totalCells; ++cell) {
    const CellValue v = tileValues[first + cell];
    // `v` is a copy, so the writes below cannot disturb the decoding even if they replace this
    // very cell.
    if (v == EmptyCell || v.value == BlockTypes::MultiplierIdxMin) continue;
    CellValueDecoder::DecodeCellValue(v, decoded);
    for (const DecodedTileState& tile : decoded)
      tileValues[BoardLogic::GetLayerRange(archetypes.GetLayer(tile.Type), totalCells).first + cell] =
          tile.InnerCellValue;
  }
}

// Sorts its own copy of the groups, then keeps a running total for each colour. Red 5, blue 4 and
// red 3, in group order, become 5, 4 and 8.
void GameStateFactory::ProcessCumulativeHealthGroups(std::vector<CumulativeHealthGroup> groups,
                                                     std::span<TileState> tileStates) {
  std::ranges::stable_sort(groups, {}, &CumulativeHealthGroup::Group);
  std::map<ShapeColor, int> totals;
  for (const CumulativeHealthGroup& group : groups) {
    TileHp& hp = tileStates[group.Index.value].Hp;
    hp.value = totals[group.GoalType] += hp.value;
  }
}

}  // namespace Kestrel::Layered
