/*
 * Instantiates a template under a parent, initialises its container if asked to, and then calls
 * back. The path overload only looks up the template first.
 */
#include "kit/ui/loader.h"

#include "kit/ui/asset_source.h"

namespace Corvane::Ui {

void DefaultLoader::Load(std::string_view path, Node& parent, OnLoaded onLoaded, bool initialize) {
  Load(TemplateCatalog::Get().At(path), parent, std::move(onLoaded), initialize);
}

void DefaultLoader::Load(const Template& build, Node& parent, OnLoaded onLoaded, bool initialize) {
  const Node& node = Instantiate(parent, build);
  Container* container = node.Get<Container>();
  // The node has already been made by now, and this throw does not remove it.
  if (initialize && !container) throw std::invalid_argument(node.Path() + " has no container to initialise");
  if (initialize) container->Initialize();
  if (onLoaded) onLoaded(container);
}

}  // namespace Corvane::Ui
