/*
 * Supplies banks of shapes through interchangeable providers. The one for play tries its sources
 * in a fixed order and falls through to scoring the database against the board; the database
 * providers just pad and convert a list. An empty result means that no bank could be made. The
 * registry files providers under their concrete type, and the manager looks them up there to
 * switch the current one.
 */
#include "gameplay/classic/shape_providers.h"

#include "gameplay/classic/shape_bank.h"
#include "gameplay/classic/shape_selection.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/invisible_hand_config_state.h"
#include "gameplay/core/shape_catalogue.h"
#include "shared/services/logger.h"

namespace Kestrel {

RulesAndBoardShapesProvider::RulesAndBoardShapesProvider(ShapeBankCtrl& bank) : shapeBankCtrl_(bank) {}

std::optional<ShapeBankDTO> RulesAndBoardShapesProvider::Get() {
  DebugState::LogGameState("[GameState][FigureGeneration] ==== Start generating shapes based on rules and board ====");
  GameStates::Get().ResetBeforeRound();
  if (auto scripted = shapeBankCtrl_->GetSeqBankShapes()) return scripted;
  if (auto starting = shapeBankCtrl_->GetStartingShapes()) return starting;
  // Reached only when neither a scripted nor a starting bank was served.
  GameStates::Get().IsUsingStartingShapes = false;

  const auto database = shapeBankCtrl_->GetShapeDatabase();
  if (!database) {
    ZentrioLogger::LogError("Cant find shape database", LogContext::ShapeBankCtrl);
    return {};
  }
  const std::clock_t start = std::clock();
  const ShapeList shapes = database->GetUnlockedAndAvailableShapes();
  if (shapes.empty()) {
    ZentrioLogger::LogError("Cant find shapes for database", LogContext::ShapeBankCtrl);
    return {};
  }
  const ShapeList selected =
      GetShapesBasedOnScoresQry::Execute(shapes, *InvisibleHandConfigState::Get().InvisibleHandConfigData);
  // Tested first to spare the join when nobody is tracing. The ticks are multiplied before the
  // division to keep the milliseconds: at 1,000,000 ticks a second, 2500 ticks give 2, where
  // dividing first would give 0.
  if (DebugState::IsTracing())
    DebugState::LogGameState("[GameState][FigureGeneration] ==== Generated shapes: {} it took {} [ms] ====",
                             Join(selected, ", ", [](const auto& shape) { return shape ? shape->Guid : ""; }),
                             (std::clock() - start) * 1000 / CLOCKS_PER_SEC);
  return ToDto(selected);
}

// Works on its own copy of the list. A, B becomes A, B, B, with both last entries pointing at one
// shape; an empty list stays empty, as it has no last shape to repeat.
ShapeList MinCountShapesDataNormalizer::GetNormalized(ShapeList shapes) const {
  while (!shapes.empty() && std::ssize(shapes) < minShapesCount) shapes.push_back(shapes.back());
  return shapes;
}

std::optional<ShapeBankDTO> BaseDatabaseShapesProvider::Get() {
  const auto database = GetShapeDatabase();
  if (!database) return {};
  const ShapeList shapes = MinCountShapesDataNormalizer().GetNormalized(database->Data);
  ResetBeforeRound(shapes);
  return ToDto(shapes);
}

std::shared_ptr<ShapeDatabase> GoodShapesProvider::GetShapeDatabase() const {
  return ShapeDatabaseService::GetGoodShapes();
}

std::shared_ptr<ShapeDatabase> BadShapesProvider::GetShapeDatabase() const {
  return ShapeDatabaseService::GetBadShapes();
}

void ShapesProvidersRegistry::Register(std::shared_ptr<IShapeDTOProvider> provider) {
  if (!provider) return Log::Error("Can't register null shape provider");
  const IShapeDTOProvider& instance = *provider;
  // Taken through a reference to a polymorphic object, so this is the concrete type, such as
  // GoodShapesProvider, and not the interface.
  const std::type_info& type = typeid(instance);
  if (Get(type)) Log::Warning("Already registered shape {}; Old value disposed and force rewritten.", TypeName(type));
  lookup_.insert_or_assign(type, std::move(provider));
}

void ShapesProviderManager::Set(const std::type_info& type) {
  if (auto provider = registry_->Get(type))
    Current = std::move(provider);
  else
    Log::Error("Provider of type {} could not be found", TypeName(type));
}

void ShapesProviderManager::SetDefault() {
  // Does nothing until ChangeDefaultType has been called.
  if (defaultType_) Set(*defaultType_);
}

// The manager resolves the registry from the container when it is constructed, so the registry
// must be registered before a manager is asked for.
void ShapesProviderInstaller::Install(Container& builder) {
  const auto registry = std::make_shared<ShapesProvidersRegistry>();
  registry->Register(std::make_shared<GoodShapesProvider>());
  registry->Register(std::make_shared<BadShapesProvider>());
  builder.RegisterInstance(registry);
  builder.Register<ShapesProviderManager>();
}

}  // namespace Kestrel
