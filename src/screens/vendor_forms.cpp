/*
 * Shows a message form as a pop-up and turns whichever way it ends into one number that the caller
 * awaits. A `FormAnswer` on the pop-up's root owns the result: the buttons answer through `Give`,
 * and destruction answers `kDismissed`, so the caller is not left waiting. The first answer wins.
 */
#include "screens/vendor_forms.h"

#include "engine/scene/scenes.h"
#include "screens/theme/widgets.h"

namespace Kestrel {
namespace {

using Platform::MessageDialog;

class FormAnswer : public Component {
 public:
  Task<int> GetTask() const { return answer_.GetTask(); }

  // Lets the form spring out before it goes.
  void Give(int answer) {
    if (!answer_.SetResult(answer)) return;
    Node& form = GetNode();
    form.SetActive(false);
    // The delay belongs to the parent, since the form is inactive by now; the handle covers a form
    // destroyed in the meantime.
    After(*form.Parent(), Ui::kLeaving, [form = Handle(form)] {
      if (form) form->Destroy();
    });
  }

 private:
  void OnDestroy() override { answer_.SetResult(MessageDialog::kDismissed); }

  CompletionSource<int> answer_;
};

}  // namespace

Task<int> ShowVendorForm(MessageDialog form) {
  Scene* scene = Scenes::Get().Active();
  Node& root = scene ? scene->Root() : Scenes::Get().Persistent();
  // Runs before the new pop-up is built, or the search would find and dismiss that one too.
  for (const Handle<FormAnswer>& shown : root.FindAll<FormAnswer>()) shown->Give(MessageDialog::kDismissed);

  const Ui::DialogParts dialog = Ui::Dialog(root, "VendorForm", form.title);
  auto& answer = dialog.root.Add<FormAnswer>();
  Ui::Paragraph(dialog.content, "Message", form.message);
  for (int index = 0; index < std::ssize(form.buttons); ++index) {
    std::string name = fmt::format("Answer{}", index + 1), &caption = form.buttons[index];
    Button& button = index == 0 ? Ui::PrimaryButton(dialog.content, std::move(name), std::move(caption))
                                : Ui::TextButton(dialog.content, std::move(name), std::move(caption));
    button.OnClick(answer, [&answer, index] { answer.Give(index); });
  }
  Ui::CloseButton(dialog).OnClick(answer, [&answer] { answer.Give(MessageDialog::kDismissed); });
  return answer.GetTask();
}

}  // namespace Kestrel
