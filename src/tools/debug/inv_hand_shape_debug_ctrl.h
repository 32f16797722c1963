// Shape selection's values outside the developer menu: a label that follows one shape's values every frame, and a
// shape's button that is coloured by whether the shape was used.
#pragma once

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shared/shell/widgets.h"

namespace Kestrel {
struct ShapeData;
}

namespace Kestrel::DebugMenu {

class InvHandShapeDebugCtrl : public Component {
 public:
  // Null shows nothing new.
  void SetShapeRef(std::shared_ptr<ShapeData> shapeData) { _shapeData = std::move(shapeData); }

  Handle<Text> txtShapeInfo;

 protected:
  void Update() override;

 private:
  std::shared_ptr<ShapeData> _shapeData;
};

class InvHandShapeBtnDebugCtrl : public AccordionCtrl {
 public:
  void SetIsUsed(bool isUsed);
  void SetNameText(const std::string& name);

  Handle<Image> img;
  Handle<Text> txtShapeName;
  Color normalColor = kWhite, selectedColor = kWhite;
};

}  // namespace Kestrel::DebugMenu
