#include "screens/goal_list_view.h"

#include "engine/ui/layout.h"
#include "gameplay/mechanics/balloon_views.h"
#include "gameplay/mechanics/butterfly_views.h"
#include "gameplay/mechanics/gem_goal_views.h"
#include "gameplay/mechanics/goal_lists.h"
#include "screens/theme/widgets.h"

namespace Kestrel {
namespace {

constexpr float kItemSize = 150, kPictureSize = 112;

// The parts of every item: its picture, its count at the lower right, and the tick that takes the count's place.
template <class Item>
Node& BuildItem(Node& parent, std::string name) {
  Node& node = parent.AddChild(std::move(name)).Place({}, Vec2(kItemSize));
  auto& item = node.Add<Item>();
  Image& picture = node.AddChild("Picture").Place({}, Vec2(kPictureSize)).Add<Image>();
  picture.preserveAspect = true;
  item.image = picture;
  item.txtKind = Ui::Label(node, "Kind", "", Theme::kQuiet, kItemSize);
  Text& count = Ui::Label(node, "Count", "", Theme::kNumber.Colored(kWhite).Outlined(), 120);
  item.txtTarget = Ui::At(count, Anchor::BottomRight, {-28, 22});
  item.tick = Ui::At(Ui::Icon(node, "Tick", "ui/goal_tick", 72), Anchor::BottomRight, {-28, 28});
  item.onItemSpawn.Subscribe(node, [&node] { Tweens::Scale(node, 1, 0.3f).From(0.4f).SetEase(Ease::OutBack); });
  return node;
}

Node& BuildGenericItem(Node& parent) { return BuildItem<LevelGoalListItemCtrl>(parent, "GoalItem"); }
Node& BuildGemItem(Node& parent) { return BuildItem<LevelGemListViewItemCtrl>(parent, "GemItem"); }
Node& BuildBalloonItem(Node& parent) { return BuildItem<BalloonItemViewCtrl>(parent, "BalloonItem"); }
Node& BuildButterflyItem(Node& parent) { return BuildItem<ButterflyItemViewCtrl>(parent, "ButterflyItem"); }

// Each kind's item, by the start of its goal texts. A kind that is missing here shows through the generic item.
std::vector<LevelGoalListCtrl::KindItem> KindItems() {
  return {{"gem", BuildGemItem}, {"balloon", BuildBalloonItem}, {"butterfly", BuildButterflyItem}};
}

}  // namespace

LevelGoalListCtrl& BuildGoalList(Node& parent, std::string name) {
  Node& node = parent.AddChild(std::move(name)).Place({}, {0, kItemSize});
  node.Add<Row>(28).fit = Fit::Width;  // Centred on its place, however many goals the level has.
  auto& list = node.Add<LevelGoalListCtrl>();
  list.container = node;
  list.kindItems = KindItems();
  list.genericItem = BuildGenericItem;
  return list;
}

}  // namespace Kestrel
