/*
 * Fills a pop-up from its creative, reports its closing and describes its structure. Show gives
 * each active element the layout entry of the same internal name, then populates the behaviours,
 * then collects the close components. SubscribeClosed and UnsubscribeClosed work on that
 * collection, so they have an effect only after Show. GetLayout goes the other way and builds
 * manifests from the node tree, without the model.
 */
#include "liveops/popups/popup_components.h"

namespace Corvane::LiveOps {

ILiveOpsProcessDelegate& Required(const std::shared_ptr<ILiveOpsProcessDelegate>& processDelegate) {
  if (!processDelegate) throw BadData("the pop-up needs the host's process delegate, and none is set");
  return *processDelegate;
}

void BaseElementManifest::Members(JsonMembers& m) {
  m("internal_name", InternalName);
  m("description", Description);
  m("type", Type, JsonFlags::EnumNames);
  // Left out when null, so an element without a list of children differs in the JSON from a
  // container whose list is empty.
  m("components", Components, JsonFlags::OmitNull);
}

void LabelTextPopupComponent::PopulateInternal(const TextLayoutValue& value, std::shared_ptr<ILiveOpsProcessDelegate>,
                                               std::shared_ptr<ITime>) {
  text->text = value.Text;
}

void LabelTextLocalisedPopupComponent::PopulateInternal(const TextLocalisedLayoutValue& value,
                                                        std::shared_ptr<ILiveOpsProcessDelegate> processDelegate,
                                                        std::shared_ptr<ITime>) {
  // The host translates the key, so a delegate is needed; TermTextLocalisedPopupComponent hands
  // its key to the localize component and works without one.
  text->text = Required(processDelegate).GetTranslation(value.TextKey());
}

void TermTextLocalisedPopupComponent::PopulateInternal(const TextLocalisedLayoutValue& value,
                                                       std::shared_ptr<ILiveOpsProcessDelegate>,
                                                       std::shared_ptr<ITime>) {
  localize->SetTerm(value.TextKey());
}

// The sprite keeps its texture alive, so nothing is left to free when the image goes.
void PictureComponent::PopulateInternal(const PictureLayoutValue& value, std::shared_ptr<ILiveOpsProcessDelegate>,
                                        std::shared_ptr<ITime>) {
  // Without a texture the image keeps the sprite it already has.
  if (value.PictureTexture) image->sprite = Sprite::Of(value.PictureTexture);
}

void TimerPopupElementComponent::PopulateInternal(const TimerLayoutValue& value,
                                                  std::shared_ptr<ILiveOpsProcessDelegate>,
                                                  std::shared_ptr<ITime> time) {
  actualTimerModificator_ = timerModificator ? timerModificator : std::make_shared<DefaultTimerModificator>();
  time_ = std::move(time);
  targetTime_ = value.TimeStamp();
  stringBuilder_.clear();
  // Forced, so the label is written even if the remaining time equals the one shown last.
  UpdateTimerVisualisation(true);
}

void TimerPopupElementComponent::Expire() {
  // Set before the event is raised, so a handler that leads back into UpdateTimerVisualisation
  // returns at once instead of raising it again.
  isExpired_ = true;
  OnTimerEnd.Raise();
}

void TimerPopupElementComponent::UpdateTimerVisualisation(bool force) {
  // Zero ticks stand for no target time, and the label is then left as it is.
  if (targetTime_.ticks == 0 || isExpired_ || !time_) return;
  TimeSpan span{targetTime_.ticks - time_->GetNowDataTime().ticks};
  if (span.ticks < 0) {
    // Held at zero so that the last text never shows a negative time. The method goes on after
    // Expire in order to write that text.
    span = {};
    Expire();
  }
  if (span == actualTimeSpan_ && !force) return;
  actualTimeSpan_ = span;
  stringBuilder_.clear();
  int counter = 0;
  AppendPart(span.Days(), actualTimerModificator_->GetDaysSuffix(), counter, false);
  AppendPart(span.Hours(), actualTimerModificator_->GetHoursSuffix(), counter, false);
  AppendPart(span.Minutes(), actualTimerModificator_->GetMinutesSuffix(), counter, false);
  // Forced, so with nothing left the label still shows zero seconds instead of staying empty.
  AppendPart(span.Seconds(), actualTimerModificator_->GetSecondsSuffix(), counter, true);
  if (text) text->text = stringBuilder_;
}

void TimerPopupElementComponent::AppendPart(std::int64_t value, const std::string& suffix, int& counter, bool force) {
  // Leading zeros are skipped, but a zero after the first shown part stays. With a limit of 2 and
  // the suffixes d, h, m and s, one day and five minutes read "1d 0h", and five minutes and three
  // seconds read "5m 3s".
  if (counter >= TimeDisplayLimit || (value == 0 && counter == 0 && !force)) return;
  if (counter > 0) stringBuilder_ += ' ';
  stringBuilder_ += fmt::format("{}{}", value, suffix);
  ++counter;
}

void CreativeCloseComponent::OnClose() {
  // Reported before Closed is raised, because a handler of Closed may take the pop-up down.
  Interact();
  Closed.Raise(*this);
}

namespace {

// The components of that interface on the node and its active descendants, in the order of the tree.
template <class T>
std::vector<Handle<Component>> ActiveOnes(const Node& root) {
  std::vector<Handle<Component>> found;
  for (const Handle<Component>& component : root.FindAll<Component>())
    if (component->IsEnabled() && dynamic_cast<T*>(component.Get())) found.push_back(component);
  return found;
}

// Elements below a Container go into its own list, even with plain nodes in between; below other
// elements they stay in the current list. A manifest of type Container must come with Components
// set. The node passed in is not examined itself, only what lies below it.
void HandleContainer(std::vector<BaseElementManifest>& list, const Node& node) {
  for (const auto& child : node.Children()) {
    std::vector<BaseElementManifest>* target = &list;
    for (const auto& component : child->Components())
      if (const auto* element = dynamic_cast<const ILiveOpsPopupElementComponent*>(component.get())) {
        list.push_back(element->CreateElementManifest());
        if (list.back().Type == ElementTypeManifest::Container) target = &*list.back().Components;
      }
    HandleContainer(*target, *child);
  }
}

}  // namespace

void LiveOpsPopupComponent::Show(const CreativeModel& model, const std::shared_ptr<ILayoutInteractivity>& interactivity,
                                 const std::shared_ptr<ILiveOpsProcessDelegate>& processDelegate,
                                 ILiveOpsLogger& logger, const std::shared_ptr<ITime>& time) {
  const Node& root = GetNode();
  for (const Handle<Component>& component : ActiveOnes<ILiveOpsPopupElementComponent>(root)) {
    auto& element = dynamic_cast<ILiveOpsPopupElementComponent&>(*component);
    static const std::vector<ElementLayout> kNoLayout;
    const std::vector<ElementLayout>& layout = model.Layout ? *model.Layout : kNoLayout;
    // With duplicate names, the first entry is used.
    const auto entry = std::ranges::find(layout, element.InternalName(), &ElementLayout::InternalName);
    if (entry == layout.end()) {
      logger.LogError(fmt::format("[CRVLiveOps][Popup] Can't find layoutElement for component ({}) in creative ({}).",
                                  element.InternalName(), root.name));
      // One unmatched element does not stop the rest; it keeps the content it already had.
      continue;
    }
    element.Populate(*entry, interactivity, processDelegate, time);
  }
  // Searched afresh after the elements are filled, so a behaviour on a node that filling switched
  // off is left out. The same holds for the close components below.
  for (const Handle<Component>& component : ActiveOnes<ILiveOpsPopupBehaviourComponent>(root))
    dynamic_cast<ILiveOpsPopupBehaviourComponent&>(*component).Populate(interactivity, processDelegate);
  creativeCloseComponents_ = ActiveOnes<ICreativeClose>(root);
}

// Each close component gets the handler, but only the last subscription's id is returned, or None
// if there are none. To drop them all, call UnsubscribeClosed with the same owner.
SubscriptionId LiveOpsPopupComponent::SubscribeClosed(Object& owner, std::function<void()> handler) {
  SubscriptionId last = SubscriptionId::None;
  for (const Handle<Component>& component : creativeCloseComponents_)
    if (component)
      last =
          dynamic_cast<ICreativeClose&>(*component).Closed.Subscribe(owner, [handler](ICreativeClose&) { handler(); });
  return last;
}

void LiveOpsPopupComponent::UnsubscribeClosed(Object& owner) {
  for (const Handle<Component>& component : creativeCloseComponents_)
    if (component) dynamic_cast<ICreativeClose&>(*component).Closed.Unsubscribe(owner);
}

std::vector<BaseElementManifest> LiveOpsPopupComponent::GetLayout() const {
  std::vector<BaseElementManifest> result;
  HandleContainer(result, GetNode());
  return result;
}

}  // namespace Corvane::LiveOps
