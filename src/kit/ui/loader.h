// Makes a container from a template, through a loader that can be replaced.
// The kit offers this to games; this game does not use it.
#pragma once

#include "kit/ui/visual_components.h"
#include "prelude.h"

namespace Corvane::Ui {

struct ILoader {
  // Given null when the new node has no container.
  using OnLoaded = std::function<void(Container*)>;

  virtual ~ILoader() = default;
  virtual void Load(std::string_view path, Node& parent, OnLoaded onLoaded, bool initialize) = 0;
  virtual void Load(const Template& build, Node& parent, OnLoaded onLoaded, bool initialize) = 0;
};

// Calls back before it returns. A path names an entry of the TemplateCatalog.
struct DefaultLoader : ILoader {
  void Load(std::string_view path, Node& parent, OnLoaded onLoaded, bool initialize) override;
  void Load(const Template& build, Node& parent, OnLoaded onLoaded, bool initialize) override;
};

// The kit does not load containers by address.
struct AddressableLoader : ILoader {
  void Load(std::string_view, Node&, OnLoaded, bool) override { throw std::logic_error("not implemented"); }
  void Load(const Template&, Node&, OnLoaded, bool) override { throw std::logic_error("not implemented"); }
};

class Loader : public StaticState<Loader> {
 public:
  static void SetLoader(std::shared_ptr<ILoader> loader) { Get().loader_ = std::move(loader); }

  // The source is a path or a template.
  template <std::derived_from<Container> T>
  static void Load(const auto& source, Node& parent, std::function<void(T*)> onLoaded, bool initialize) {
    const auto narrow = [onLoaded = std::move(onLoaded), initialize](Container* container) {
      T* wanted = dynamic_cast<T*>(container);
      if (initialize && !wanted) throw std::invalid_argument("What was loaded is no " + TypeName(typeid(T)));
      if (onLoaded) onLoaded(wanted);
    };
    std::shared_ptr(Get().loader_)->Load(source, parent, narrow, initialize);
  }

 private:
  std::shared_ptr<ILoader> loader_ = std::make_shared<DefaultLoader>();
};

}  // namespace Corvane::Ui
