// A label of the developer screens that fills its own first text in as a format, and copies what it was given.
#pragma once

#include "engine/ui/text.h"

namespace Kestrel {

class DebugMenuLabelCtrl : public Component {
 public:
  Handle<Text> label;

  // Shown as it is, or as {0} of the label's first text when that was not blank.
  void SetText(std::string text);
  void CopyToClipboard() const;

  std::string formatText;  // As last given.

 protected:
  void OnCreate() override;

 private:
  std::string initialText;
};

}  // namespace Kestrel
