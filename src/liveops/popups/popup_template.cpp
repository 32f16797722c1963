/*
 * Turns a pop-up's JSON definition into a Template, a function that builds the pop-up's nodes
 * under a given parent. LoadPopupTemplate finds the record and the atlases in a bundle, and
 * PopupTemplateOf has Reader parse the record into a PopupDef, CheckBinds compare the gathered
 * binds with the whole tree, and the sprites looked up. A BadData from one of these steps means
 * that no template is returned. Each call of the template then runs Build over the definition and
 * subscribes the taps and timer ends, which reach their targets by node name through Run and
 * Operate. The table in ComponentKinds serves both halves: the reading checks against it, and the
 * building creates from it.
 */
#include "liveops/popups/popup_template.h"

#include "liveops/popups/offer_components.h"
#include "liveops/popups/piggy_bank_components.h"
#include "liveops/popups/sequential_offers.h"

namespace Corvane::LiveOps {
namespace {

// The texts are the spellings that a definition uses for a node's kind, and the refusals name the
// kind by them too.
enum class NodeKind { Panel, Image, Label, Button };
ENUM_TEXTS(NodeKind, {Panel, "panel"}, {Image, "image"}, {Label, "label"}, {Button, "button"})

struct Bind {
  // A definition leaves the member out to mean the holder; writing an empty text is refused by
  // Reader::Name.
  std::string node;  // Empty for the node that holds the bind.
  std::string operation;
};

// One entry of a node's components. Reader fills onTimerEnd only for a timer, and accepts a range
// only for the piggy progress and progression types.
struct ComponentDef {
  std::string type, internalName, description;
  std::vector<Bind> onTimerEnd;
  // The default suits an interpolation; for a band without a range, ComponentOf replaces it with 0
  // to 100.
  Vec2 range{0, 1};  // A progress's interpolation, or a band's percentages.
};

// The values here apply when a definition leaves the member out, except for kind and name, which
// Reader demands. Build uses either stretch or the trio of anchor, position and size.
struct NodeDef {
  NodeKind kind = NodeKind::Panel;
  std::string name;
  Vec2 anchor = Anchor::Center, position{}, size{};
  bool stretch = false, active = true;
  std::string sprite;
  Color color = kWhite;
  std::string text;
  Font font = Font::Bold;
  float fontSize = 48;
  Vec2 align = Anchor::Center;
  Color outlineColor = kClear;
  // At 0 Build draws no outline, whatever outlineColor says.
  float outlineWidth = 0;
  std::vector<ComponentDef> components;
  std::vector<Bind> onClick;
  std::string interactionName;
  std::vector<NodeDef> children;
};

// Filled once by Reader and constant afterwards; the template shares it among its calls, and Build
// hands out pointers to the nodes within.
struct PopupDef {
  ManifestCreativeType type = ManifestCreativeType::None;
  NodeDef root;
};

// An element component, where it may sit, and the operations that a tap or a timer's end may run on it.
struct ComponentKind {
  std::string_view type;
  std::vector<NodeKind> nodes;  // Empty for any.
  Component& (*add)(Node& node, const ComponentDef& def);
  // Reader offers these to the binds, but Operate does the running. A name listed here without a
  // branch there would pass CheckBinds and then do nothing when tapped.
  std::vector<std::string_view> operations;
};

// Adds the component and, if its class has the internalName member, copies the authored names into
// it. Behaviour components such as the creative's icon button have no such member, so the requires
// test drops the names for them at compile time.
template <class T>
T& Named(Node& node, const ComponentDef& def) {
  auto& component = node.Add<T>();
  if constexpr (requires { component.internalName; }) {
    component.internalName = def.internalName;
    component.description = def.description;
  }
  return component;
}

// Relies on the table allowing these types on labels only, and on Build adding the Text before the
// components: Get then finds the label's own text. The handle goes into localize where the class
// has that member, otherwise into text.
template <class T>
Component& WithText(Node& node, const ComponentDef& def) {
  T& component = Named<T>(node, def);
  Text* text = node.Get<Text>();
  if constexpr (requires { component.localize; })
    component.localize = text;
  else
    component.text = text;
  return component;
}

// Panels, images and buttons each get an Image from Build before their components, so the table
// leaves out only the label here.
template <class T>
Component& WithImage(Node& node, const ComponentDef& def) {
  T& component = Named<T>(node, def);
  component.image = node.Get<Image>();
  return component;
}

// For components that need nothing else from their node. It gives them the same signature as the
// other adders, so that the table can hold plain function pointers.
template <class T>
Component& Plain(Node& node, const ComponentDef& def) {
  return Named<T>(node, def);
}

Component& Progress(Node& node, const ComponentDef& def) {
  auto& progress = Named<ImageProgressPiggyComponent>(node, def);
  progress.image = node.Get<Image>();
  progress.interpolation = def.range;
  return progress;
}

// Shows the share, and takes nothing from the player: the slider moves the nodes named "Fill" and "Knob" below it.
Component& ProgressSlider(Node& node, const ComponentDef& def) {
  auto& progress = Named<SliderProgressPiggyComponent>(node, def);
  // The slider is added here, but its fill and knob are set by Build after the children exist,
  // since both are nodes below this one.
  auto& slider = node.Add<Engine::Slider>();
  slider.interactable = false;
  progress.slider = slider;
  progress.interpolation = def.range;
  return progress;
}

Component& Band(Node& node, const ComponentDef& def) {
  auto& band = Named<ProgressionPiggyComponent>(node, def);
  band.percentRange = def.range;
  return band;
}

// The table allows it on buttons only, and Build adds the Engine::Button before the components, so
// Get finds it.
Component& BreakButton(Node& node, const ComponentDef& def) {
  auto& component = Named<ButtonPiggyBankComponent>(node, def);
  component.selectable = node.Get<Engine::Button>();
  return component;
}

constexpr NodeKind kLabel = NodeKind::Label, kButton = NodeKind::Button;

// The single list of what a definition may ask for: a new component type needs a row here, and a
// new operation also needs a branch in Operate.
const std::vector<ComponentKind>& ComponentKinds() {
  // Built at the first call and kept until the program ends, so the pointers from FindKind and the
  // operation names that Reader stores stay valid.
  static const std::vector<ComponentKind> kinds{
      {"text", {kLabel}, WithText<LabelTextPopupComponent>, {}},
      {"text_localised", {kLabel}, WithText<LabelTextLocalisedPopupComponent>, {}},
      {"term_text", {kLabel}, WithText<TermTextLocalisedPopupComponent>, {}},
      {"picture", {NodeKind::Panel, NodeKind::Image, kButton}, WithImage<PictureComponent>, {}},
      {"timer", {kLabel}, WithText<TimerPopupElementComponent>, {"Expire"}},
      {"app_link_button", {kButton}, Plain<AppLinkButtonPopupComponent>, {"Trigger"}},
      {"button", {kButton}, Plain<LiveOpsButtonPopupComponent>, {}},
      {"container", {}, Plain<LiveOpsContainerPopupComponent>, {}},
      {"creative_close", {kButton}, Plain<CreativeCloseComponent>, {"OnClose"}},
      {"creative_icon_button", {kButton}, Plain<LiveOpsCreativeIconButtonComponent>, {"OnClick"}},
      {"offer_container", {}, Plain<LiveOpsOfferContainerPopupComponent>, {"OnBuyOfferUI"}},
      {"offer_badge", {}, Plain<BadgeOfferContainerComponent>, {}},
      {"offer_buy_button", {kButton}, Plain<ButtonOfferContainerComponent>, {}},
      {"offer_price", {kLabel}, WithText<PriceOfferContainerComponent>, {}},
      {"offer_previous_price", {kLabel}, WithText<PreviousPriceOfferContainerComponent>, {}},
      {"offer_reward", {}, Plain<RewardOfferContainerComponent>, {}},
      {"offer_previous_reward", {}, Plain<PreviousRewardOfferContainerComponent>, {}},
      {"reward_item", {kLabel}, WithText<RewardsItemComponent>, {}},
      {"piggy_bank_container", {}, Plain<PiggyBankContainerComponent>, {"OnOptInPiggyBankUI"}},
      {"piggy_accumulated_amount", {kLabel}, WithText<AccumulatedAmountPiggyComponent>, {}},
      {"piggy_max_amount", {kLabel}, WithText<MaxAmountPiggyComponent>, {}},
      {"piggy_min_break_amount", {kLabel}, WithText<MinBreakAmountPiggyComponent>, {}},
      {"piggy_break_button", {kButton}, BreakButton, {}},
      {"piggy_opt_in_button", {kButton}, Plain<OptInButtonPiggyComponent>, {}},
      {"piggy_progress", {NodeKind::Panel, NodeKind::Image}, Progress, {}},
      {"piggy_progress_slider", {NodeKind::Panel}, ProgressSlider, {}},
      {"piggy_progression", {}, Band, {}},
      {"piggy_offer_container", {}, Plain<PiggyOfferContainerComponent>, {"OnBuyOfferUI"}},
      {"piggy_price", {kLabel}, WithText<PricePiggyComponent>, {}},
      {"piggy_reward_offers", {}, Plain<RewardOffersPiggyComponent>, {}},
      {"offer_container_group", {}, Plain<SequentialOffersComponent>, {}},
      {"sequential_offers_display", {}, Plain<PositionSequentialOffersDisplay>, {}},
      {"sequential_offer", {}, Plain<ShownSequentialOfferComponent>, {}},
  };
  return kinds;
}

// Answers null for an unknown type. ComponentOf refuses such a type, which is why Build can use
// the result without a test.
const ComponentKind* FindKind(std::string_view type) {
  const auto& kinds = ComponentKinds();
  const auto found = std::ranges::find(kinds, type, &ComponentKind::type);
  return found == kinds.end() ? nullptr : &*found;
}

// Runs that operation on the component, and tells whether the component offers it.
bool Operate(Component& component, std::string_view operation) {
  // The type_identity argument carries the class to cast to. A component of another class yields
  // false and nothing runs, so the caller can go on to the next component.
  const auto on = [&component]<class T>(std::type_identity<T>, auto method) {
    T* target = dynamic_cast<T*>(&component);
    if (target) (target->*method)();
    return target != nullptr;
  };
  if (operation == "Trigger")
    return on(std::type_identity<AppLinkButtonPopupComponent>(), &AppLinkButtonPopupComponent::Trigger);
  if (operation == "OnClose") return on(std::type_identity<CreativeCloseComponent>(), &CreativeCloseComponent::OnClose);
  if (operation == "Expire")
    return on(std::type_identity<TimerPopupElementComponent>(), &TimerPopupElementComponent::Expire);
  if (operation == "OnClick")
    return on(std::type_identity<LiveOpsCreativeIconButtonComponent>(), &LiveOpsCreativeIconButtonComponent::OnClick);
  if (operation == "OnOptInPiggyBankUI")
    return on(std::type_identity<PiggyBankContainerComponent>(), &PiggyBankContainerComponent::OnOptInPiggyBankUI);
  // Two classes offer this operation. The second cast is tried only when the first did not match,
  // so a single call runs at most one of them.
  if (operation == "OnBuyOfferUI")
    return on(std::type_identity<LiveOpsOfferContainerPopupComponent>(),
              &LiveOpsOfferContainerPopupComponent::OnBuyOfferUI) ||
           on(std::type_identity<PiggyOfferContainerComponent>(), &PiggyOfferContainerComponent::OnBuyOfferUI);
  // An unknown operation is answered like a component that does not offer it.
  return false;
}

// Reads one definition, refusing whatever it does not know.
class Reader {
 public:
  // Besides returning the definition, it fills names, operations and binds, which CheckBinds needs
  // afterwards. None of them is cleared, nor is the node count, so a Reader serves one definition.
  // The type may be left out and is then None; the root may not.
  PopupDef Popup(const Json& json) {
    const JsonObject& object = Object(json, "the pop-up", {"type", "root"});
    PopupDef popup;
    if (const Json* type = object.Find("type")) {
      const auto parsed = ParseEnum<ManifestCreativeType>(String(*type, "type"));
      if (!parsed) Fail("its type \"" + type->ToString() + "\" is unknown");
      popup.type = *parsed;
    }
    const Json* root = object.Find("root");
    if (!root) Fail("it has no root");
    popup.root = Node(*root, 1);
    return popup;
  }

  // Every node's name, for the binds to find.
  std::vector<std::string> names;
  // The operations that each node's components offer.
  std::map<std::string, std::vector<std::string_view>> operations;
  // Each bind with the name of the node that holds it. They are checked only after the whole tree
  // is read, because a bind may name a node that comes later.
  std::vector<std::pair<std::string, Bind>> binds;

  // Being noreturn, it lets the callers go on without an else: after a failed test, the code below
  // can count on the value.
  [[noreturn]] static void Fail(const std::string& reason) { throw BadData("The pop-up is refused: " + reason); }

 private:
  NodeDef Node(const Json& json, int depth) {
    // The root has depth 1 and each level of children adds 1. The test comes before the node's
    // members are read, so it also bounds the recursion of this method.
    if (depth > kPopupMaxDepth) Fail(fmt::format("it is nested deeper than {}", kPopupMaxDepth));
    // The count runs over the whole tree, not per list of children. It is raised before the
    // comparison, so the tree may hold exactly kPopupMaxNodes nodes and the next one is refused.
    if (std::cmp_greater(++nodes_, kPopupMaxNodes)) Fail(fmt::format("it has more than {} nodes", kPopupMaxNodes));
    const JsonObject& object = Object(json, "a node",
                                      {"kind", "name", "anchor", "position", "size", "stretch", "active", "sprite",
                                       "color", "text", "font", "font_size", "align", "outline_color", "outline_width",
                                       "components", "on_click", "interaction_name", "children"});
    NodeDef node;
    const Json* kind = object.Find("kind");
    // A missing kind and an unknown one end in the same refusal; the default in NodeDef does not
    // stand in for it.
    const auto parsed = kind ? ParseEnum<NodeKind>(String(*kind, "kind")) : std::nullopt;
    if (!parsed) Fail("a node's kind is not panel, image, label or button");
    node.kind = *parsed;
    node.name = Name(object.Find("name"), "a node's name");
    const std::string where = "node \"" + node.name + "\"";
    if (const Json* value = object.Find("anchor")) node.anchor = Pair(*value, 0, 1, where + ": anchor");
    if (const Json* value = object.Find("position"))
      node.position = Pair(*value, -kPopupMaxExtent, kPopupMaxExtent, where + ": position");
    if (const Json* value = object.Find("size")) node.size = Pair(*value, 0, kPopupMaxExtent, where + ": size");
    if (const Json* value = object.Find("stretch")) node.stretch = Bool(*value, where + ": stretch");
    if (const Json* value = object.Find("active")) node.active = Bool(*value, where + ": active");
    if (const Json* value = object.Find("sprite")) node.sprite = Name(value, where + ": sprite");
    if (const Json* value = object.Find("color")) node.color = Colour(*value, where + ": color");
    if (const Json* value = object.Find("outline_color")) node.outlineColor = Colour(*value, where + ": outline_color");
    if (const Json* value = object.Find("outline_width"))
      node.outlineWidth = Number(*value, 0, 0.15f, where + ": outline_width");
    const bool isLabel = node.kind == NodeKind::Label;
    // The mere presence of the member refuses the pop-up, even if its value equals the default, so
    // text settings on a panel do not go unnoticed.
    for (const char* member : {"text", "font", "font_size", "align", "outline_color", "outline_width"})
      if (!isLabel && object.Find(member)) Fail(where + ": only a label has " + member);
    for (const char* member : {"on_click", "interaction_name"})
      if (node.kind != NodeKind::Button && object.Find(member)) Fail(where + ": only a button has " + member);
    if (const Json* value = object.Find("interaction_name"))
      node.interactionName = String(*value, where + ": interaction_name");
    if (const Json* value = object.Find("text")) node.text = String(*value, where + ": text");
    if (const Json* value = object.Find("font")) {
      const std::string font = String(*value, where + ": font");
      if (font != "bold" && font != "black") Fail(where + ": the font is not bold or black");
      node.font = font == "black" ? Font::Black : Font::Bold;
    }
    // The game's texts are never smaller than this.
    if (const Json* value = object.Find("font_size")) node.fontSize = Number(*value, 36, 200, where + ": font_size");
    if (const Json* value = object.Find("align")) {
      const std::string align = String(*value, where + ": align");
      if (align != "left" && align != "center" && align != "right")
        Fail(where + ": align is not left, center or right");
      node.align = align == "left" ? Anchor::Left : align == "right" ? Anchor::Right : Anchor::Center;
    }
    names.push_back(node.name);
    if (const Json* value = object.Find("components"))
      for (const Json& item : Array(*value, kPopupMaxComponents, where + ": components"))
        node.components.push_back(ComponentOf(item, node, where));
    if (const Json* value = object.Find("on_click"))
      for (const Json& item : Array(*value, kPopupMaxBinds, where + ": on_click"))
        node.onClick.push_back(BindOf(item, node.name, where + ": on_click"));
    if (const Json* value = object.Find("children"))
      for (const Json& item : Array(*value, kPopupMaxNodes, where + ": children"))
        node.children.push_back(Node(item, depth + 1));
    return node;
  }

  // Checks the type against the table, then whether this kind of node may bear it. The adders
  // count on that second check when they fetch the node's text, image or button.
  ComponentDef ComponentOf(const Json& json, const NodeDef& node, const std::string& where) {
    const JsonObject& object =
        Object(json, where + ": a component", {"type", "internal_name", "description", "on_timer_end", "range"});
    ComponentDef def;
    def.type = Name(object.Find("type"), where + ": a component's type");
    const ComponentKind* kind = FindKind(def.type);
    if (!kind) Fail(where + ": the component \"" + def.type + "\" is unknown");
    if (!kind->nodes.empty() && std::ranges::find(kind->nodes, node.kind) == kind->nodes.end())
      Fail(where + ": a " + std::string(EnumName(node.kind)) + " cannot bear \"" + def.type + "\"");
    if (const Json* value = object.Find("internal_name")) def.internalName = String(*value, where + ": internal_name");
    if (const Json* value = object.Find("description")) def.description = String(*value, where + ": description");
    if (const Json* value = object.Find("on_timer_end")) {
      if (def.type != "timer") Fail(where + ": only a timer has on_timer_end");
      for (const Json& item : Array(*value, kPopupMaxBinds, where + ": on_timer_end"))
        def.onTimerEnd.push_back(BindOf(item, node.name, where + ": on_timer_end"));
    }
    if (const Json* value = object.Find("range")) {
      if (def.type == "piggy_progress" || def.type == "piggy_progress_slider")
        def.range = Pair(*value, 0, 1, where + ": range");
      else if (def.type == "piggy_progression")
        def.range = Pair(*value, 0, 100, where + ": range");
      else
        Fail(where + ": only a progress or a progression has a range");
    } else if (def.type == "piggy_progression") {
      // Percentages run to 100, so the default of ComponentDef, 0 to 1, would cover only the first
      // hundredth.
      def.range = {0, 100};
    }
    // The operations of all components on a node are gathered under its name. With a timer and a
    // creative_close, which needs a button and so sits on another node, "Expire" and "OnClose"
    // land in separate lists.
    auto& offered = operations[node.name];
    offered.insert(offered.end(), kind->operations.begin(), kind->operations.end());
    return def;
  }

  Bind BindOf(const Json& json, const std::string& holder, const std::string& where) {
    const JsonObject& object = Object(json, where, {"node", "operation"});
    Bind bind;
    if (const Json* value = object.Find("node")) bind.node = Name(value, where + ": node");
    bind.operation = Name(object.Find("operation"), where + ": operation");
    // The holder is kept beside the bind because a bind without a node refers to it.
    binds.emplace_back(holder, bind);
    return bind;
  }

  static const JsonObject& Object(const Json& json, const std::string& what,
                                  std::initializer_list<std::string_view> known) {
    if (!json.IsObject()) Fail(what + " is not an object");
    // A misspelt member such as "font_sise" therefore refuses the pop-up instead of leaving the
    // default in place silently.
    for (const auto& [name, value] : json.Entries())
      if (std::ranges::find(known, name) == known.end()) Fail(what + " has the unknown member \"" + name + "\"");
    return json.Entries();
  }
  static const JsonArray& Array(const Json& json, int limit, const std::string& what) {
    if (!json.IsArray()) Fail(what + " is not a list");
    // The size is unsigned and the limit an int; cmp_greater compares their true values. A list of
    // exactly the limit passes.
    if (std::cmp_greater(json.Size(), limit)) Fail(fmt::format("{} has more than {} items", what, limit));
    return json.Items();
  }
  static std::string String(const Json& json, const std::string& what) {
    if (!json.IsString()) Fail(what + " is not a text");
    std::string text = json.ToString();
    // The size counts bytes, so a character that takes several bytes uses up more of the limit.
    if (text.size() > kPopupMaxText) Fail(what + " is too long");
    return text;
  }
  static std::string Name(const Json* json, const std::string& what) {
    // Null is what Find gives for an absent member, so callers can pass its result straight on.
    if (!json) Fail(what + " is missing");
    std::string name = String(*json, what);
    if (name.empty()) Fail(what + " is empty");
    return name;
  }
  static bool Bool(const Json& json, const std::string& what) {
    if (!json.IsBool()) Fail(what + " is not true or false");
    return json.As<bool>();
  }
  static float Number(const Json& json, float min, float max, const std::string& what) {
    // Anything but a number becomes NaN, for which both comparisons are false, so the negated test
    // below refuses it as well. The bounds belong to the range: from 0 to 1, the value 1 passes
    // and 1.5 does not.
    const double value = json.IsNumber() ? json.As<double>() : std::nan("");
    if (!(value >= min && value <= max)) Fail(fmt::format("{} is not a number from {} to {}", what, min, max));
    return static_cast<float>(value);
  }
  static Vec2 Pair(const Json& json, float min, float max, const std::string& what) {
    if (!json.IsArray() || json.Size() != 2) Fail(what + " is not two numbers");
    return {Number(json[0], min, max, what), Number(json[1], min, max, what)};
  }
  static Color Colour(const Json& json, const std::string& what) {
    const auto colour = Color::Parse(String(json, what));
    if (!colour) Fail(what + " is not a colour");
    return *colour;
  }

  int nodes_ = 0;
};

// Must run after the whole definition is read. For example, a bind on node "Skip" with only the
// operation "OnClose" is looked up under "Skip" itself, and passes only if a component there
// offers "OnClose".
void CheckBinds(const Reader& reader) {
  for (const auto& [holder, bind] : reader.binds) {
    const std::string& target = bind.node.empty() ? holder : bind.node;
    if (std::ranges::count(reader.names, target) == 0)
      Reader::Fail("a bind of node \"" + holder + "\" names the node \"" + target + "\", which is not there");
    const auto found = reader.operations.find(target);
    if (found == reader.operations.end() || std::ranges::count(found->second, bind.operation) == 0)
      Reader::Fail("node \"" + target + "\" offers no operation \"" + bind.operation + "\"");
  }
}

// Runs the binds on the components of their nodes, in the order of the tree.
void Run(Node& root, const std::string& holder, const std::vector<Bind>& binds) {
  // The binds run in the order in which they are listed: "Trigger" followed by "OnClose" first
  // triggers, then closes.
  for (const Bind& bind : binds) {
    // The root's own name is compared first, then the search goes on from the root.
    Node* target = root.name == (bind.node.empty() ? holder : bind.node)
                       ? &root
                       : root.FindNode(bind.node.empty() ? holder : bind.node);
    // CheckBinds saw only the definition; a node may be gone by the time of the tap, and the
    // remaining binds still run.
    if (!target) continue;
    // Stops at the first component that offers the operation, so one bind runs it once even if a
    // later component offers it too.
    for (const auto& component : target->Components())
      if (Operate(*component, bind.operation)) break;
  }
}

// Builds a node and, recursively, its children. The order matters: first the text, image and
// button, then the components that take handles to them, then the children, and last the slider,
// which needs its children. The wired list receives each node with its definition, parents before
// children.
Node& Build(Node& parent, const NodeDef& def, const std::function<Sprite(std::string_view)>& findSprite,
            std::vector<std::pair<Handle<Node>, const NodeDef*>>& wired) {
  Node& node = parent.AddChild(def.name);
  if (def.stretch)
    node.Stretch();
  else
    node.Place(def.anchor, def.position, def.size);
  if (def.kind == NodeKind::Label) {
    // autoSize lets a long text shrink, but not below 36, the same floor that Reader sets for
    // font_size. With richText off, markup in the text is not interpreted.
    auto& text = node.Add<Text>(def.text,
                                TextStyle{.font = def.font,
                                          .size = def.fontSize,
                                          .align = def.align,
                                          .autoSize = true,
                                          .minSize = 36,
                                          .richText = false},
                                def.color);
    if (def.outlineWidth > 0) text.Outline(def.outlineColor, def.outlineWidth);
  } else if (!def.sprite.empty() || def.kind != NodeKind::Image) {
    // Panels and buttons get an image even without a sprite, in the plain colour; only nodes of
    // kind image keep the sprite's proportions.
    auto& image = def.sprite.empty() ? node.Add<Image>(def.color) : node.Add<Image>(findSprite(def.sprite), def.color);
    image.preserveAspect = def.kind == NodeKind::Image;
    image.raycastTarget = def.kind != NodeKind::Label;
  } else {
    node.Add<Image>(def.color).preserveAspect = true;
  }
  if (def.kind == NodeKind::Button) {
    node.Add<Engine::Button>();
    if (!def.interactionName.empty())
      node.Add<CreativeComponentInteractionName>().interactionName = def.interactionName;
  }
  // FindKind cannot give null here, since Reader has refused unknown types.
  for (const ComponentDef& component : def.components) FindKind(component.type)->add(node, component);
  wired.emplace_back(node, &def);
  for (const NodeDef& child : def.children) Build(node, child, findSprite, wired);
  // Only now do the nodes "Fill" and "Knob" exist, because the children were built just above.
  if (auto* slider = node.Get<Engine::Slider>()) {
    slider->fill = Handle(node.FindNode("Fill"));
    slider->knob = Handle(node.FindNode("Knob"));
  }
  // Comes last, so that the node is complete, with its components and children, before it may be
  // switched off.
  node.SetActive(def.active);
  return node;
}

}  // namespace

// Does all the checking up front and returns a function that only builds. findSprite is called
// only before the return, so it may refer to things that live no longer than this call.
Template PopupTemplateOf(const Json& record, const std::function<Sprite(std::string_view)>& findSprite) {
  Reader reader;
  auto popup = std::make_shared<const PopupDef>(reader.Popup(record));
  // Needs the names, operations and binds that reading the record has just gathered.
  CheckBinds(reader);
  // Sprites are looked up now, so that a missing one refuses the pop-up before it is shown.
  auto sprites = std::make_shared<std::map<std::string, Sprite, std::less<>>>();
  const std::function<void(const NodeDef&)> collect = [&](const NodeDef& node) {
    // A sprite used by several nodes is looked up once; a node without a sprite is passed over.
    if (!node.sprite.empty() && !sprites->contains(node.sprite)) {
      Sprite sprite = findSprite(node.sprite);
      if (!sprite) Reader::Fail("the sprite \"" + node.sprite + "\" is not in the bundle");
      sprites->emplace(node.sprite, std::move(sprite));
    }
    for (const NodeDef& child : node.children) collect(child);
  };
  collect(popup->root);

  // The template shares the definition and the sprites, so it can outlive the record it came from
  // and be called again, each time building a new tree.
  return [popup, sprites](Node& parent) -> Node& {
    // The result of find needs no test, because collect has put in every sprite name of this same
    // definition or refused it.
    const auto find = [&sprites](std::string_view name) { return sprites->find(name)->second; };
    // The pointers lead into the shared definition and are used only during this call; the
    // handlers below copy the name and the binds that they need.
    std::vector<std::pair<Handle<Node>, const NodeDef*>> wired;
    Node& root = Build(parent, popup->root, find, wired);
    root.Add<LiveOpsPopupComponent>().Type = popup->type;
    // The handlers are attached after the whole tree and its LiveOpsPopupComponent stand.
    for (const auto& [node, def] : wired) {
      if (auto* button = node->Get<Engine::Button>(); button && !def->onClick.empty())
        button->OnClick(*node, [popupRoot = Handle<Node>(root), holder = def->name, binds = def->onClick] {
          // The handle is tested at each tap, so nothing runs once it no longer holds the root.
          if (popupRoot) Run(*popupRoot, holder, binds);
        });
      if (auto* timer = node->Get<TimerPopupElementComponent>())
        for (const ComponentDef& component : def->components)
          if (!component.onTimerEnd.empty())
            timer->OnTimerEnd.Subscribe(
                *node, [popupRoot = Handle<Node>(root), holder = def->name, binds = component.onTimerEnd] {
                  // As with the taps, a timer that ends after the root is gone does nothing.
                  if (popupRoot) Run(*popupRoot, holder, binds);
                });
    }
    return root;
  };
}

// Looks through all assets, for the sprites may lie in any atlas of the bundle, before or after
// the record. Throws BadData if no record bears the name.
Template LoadPopupTemplate(const AssetBundle& bundle, const std::string& internalName) {
  std::shared_ptr<const Json> record;
  std::vector<std::shared_ptr<const Atlas>> atlases;
  for (BundleAsset& asset : bundle.LoadAllAssets()) {
    // Only an asset with a record counts, so an atlas of the same name is not mistaken for the
    // pop-up.
    if (asset.record && asset.name == internalName) record = asset.record;
    if (asset.atlas) atlases.push_back(asset.atlas);
  }
  if (!record) throw BadData(fmt::format("The bundle {} holds no pop-up \"{}\"", bundle.name, internalName));
  // Capturing the atlases by reference works because PopupTemplateOf does not keep this function
  // in the template, which holds the found sprites instead.
  return PopupTemplateOf(*record, [&atlases](std::string_view name) {
    for (const auto& atlas : atlases)
      if (Sprite sprite = atlas->Find(name)) return sprite;
    // An empty sprite tells PopupTemplateOf that no atlas has the name, and it then refuses the
    // pop-up.
    return Sprite();
  });
}

}  // namespace Corvane::LiveOps
