// The bank does not choose its shapes: it asks the current provider. In play that serves a level's scripted banks, then
// a starting bank, and otherwise lets selection choose. Two more, for developers, deal from a fixed test database.
#pragma once

#include <typeindex>

#include "prelude.h"
#include "shared/data/shape.h"

namespace Kestrel {

struct ShapeDatabase;
class ShapeBankCtrl;

struct IShapeDTOProvider {
  virtual ~IShapeDTOProvider() = default;
  virtual std::optional<ShapeBankDTO> Get() = 0;
};

class RulesAndBoardShapesProvider : public IShapeDTOProvider {
 public:
  explicit RulesAndBoardShapesProvider(ShapeBankCtrl& bank);
  std::optional<ShapeBankDTO> Get() override;

 private:
  Handle<ShapeBankCtrl> shapeBankCtrl_;
};

struct MinCountShapesDataNormalizer {
  int minShapesCount = 3;

  // Pads with the last shape.
  ShapeList GetNormalized(ShapeList shapes) const;
};

// Always deals the first three shapes of its database.
struct BaseDatabaseShapesProvider : IShapeDTOProvider {
  std::optional<ShapeBankDTO> Get() override;
  virtual std::shared_ptr<ShapeDatabase> GetShapeDatabase() const = 0;
};

struct GoodShapesProvider : BaseDatabaseShapesProvider {
  std::shared_ptr<ShapeDatabase> GetShapeDatabase() const override;
};

struct BadShapesProvider : BaseDatabaseShapesProvider {
  std::shared_ptr<ShapeDatabase> GetShapeDatabase() const override;
};

// Holds one provider of each type.
class ShapesProvidersRegistry {
 public:
  void Register(std::shared_ptr<IShapeDTOProvider> provider);
  template <class T>
  void Unregister() {
    lookup_.erase(typeid(T));
  }
  // Null for a type that is not registered.
  std::shared_ptr<IShapeDTOProvider> Get(const std::type_info& type) const { return lookup_.ValueOr(type, nullptr); }

 private:
  OrderedMap<std::type_index, std::shared_ptr<IShapeDTOProvider>> lookup_;
};

class ShapesProviderManager {
 public:
  explicit ShapesProviderManager(Container& container) : registry_(container.Resolve<ShapesProvidersRegistry>()) {}

  std::shared_ptr<IShapeDTOProvider> Current;

  // A type that is not registered is logged, and the current provider stays.
  void Set(const std::type_info& type);
  void SetDefault();
  template <class T>
  void ChangeDefaultType() {
    defaultType_ = &typeid(T);
  }

 private:
  std::shared_ptr<ShapesProvidersRegistry> registry_;
  const std::type_info* defaultType_ = nullptr;
};

struct ShapesProviderInstaller {
  static void Install(Container& builder);
};

}  // namespace Kestrel
