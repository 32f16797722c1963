/*
 * Maps creative models to and from JSON, with one Members method per type serving both directions.
 * An element's type text selects, through a table, which value its JSON is read into. Reading a
 * creative also derives its list of store products from the finished layout, so the layout has to
 * be read first.
 */
#include "liveops/creatives/creative_models.h"

namespace Corvane::LiveOps {
namespace {

// The kinds of element and the value each carries.
template <class T>
struct Kind {
  std::string_view type;
};
// A new kind needs an entry here as well as a place in ElementLayout::Values. The opt-in piggy
// bank is absent, so reading never produces it.
constexpr auto kKinds = std::tuple{Kind<TextLayoutValue>{"text"},
                                   Kind<TextLocalisedLayoutValue>{"text_localised"},
                                   Kind<OfferContainerLayoutValue>{"offer_container"},
                                   Kind<AppLinkButtonLayoutValue>{"app_link_button"},
                                   Kind<PiggyOfferContainerLayoutValue>{"piggy_offer_container"},
                                   Kind<PiggyBankContainerLayoutValue>{"piggy_bank_container"},
                                   Kind<CreativeCloseLayoutValue>{"creative_close"},
                                   Kind<TimerLayoutValue>{"timer"},
                                   Kind<PictureLayoutValue>{"picture"},
                                   Kind<SequentialOffersLayoutValue>{"offer_container_group"}};

// Compares the type with each table entry; the texts differ, so at most one matches. An unlisted
// type leaves the monostate. A null value still gives the listed kind with its defaults: a timer
// with null becomes a TimerLayoutValue without a time.
ElementLayout::Values ReadValue(std::string_view type, const Json& value) {
  ElementLayout::Values read;
  std::apply(
      [&]<class... T>(Kind<T>... kinds) {
        ((type == kinds.type ? (void)(read = value.IsNull() ? T() : FromJson<T>(value)) : void()), ...);
      },
      kKinds);
  return read;
}

}  // namespace

void TextLayoutValue::Members(JsonMembers& m) { m("text", Text); }

void TextLocalisedLayoutValue::Members(JsonMembers& m) { m("text_key", textKey); }

void AppLinkButtonLayoutValue::Members(JsonMembers& m) { m("app_link", AppLink); }

void PiggyBankContainerLayoutValue::Members(JsonMembers& m) {
  m("accumulated_amount", AccumulatedAmount);
  m("max_amount", MaxAmount);
  m("min_break_amount", MinAmount);
}

void PiggyBankOptIn::Members(JsonMembers& m) {
  m("required", Required);
  m("opted_in", OptedIn);
}

void OptInPiggyBankContainerLayoutValue::Members(JsonMembers& m) {
  // Writes the amounts at the same level as opt_in instead of in a nested object.
  PiggyBankContainerLayoutValue.Members(m);
  m("opt_in", PiggyBankOptIn);
}

DateTime TimerLayoutValue::TimeStamp() const {
  return timeStampUnix ? DateTime::FromUnixSeconds(*timeStampUnix) : DateTime::Min();
}

void TimerLayoutValue::Members(JsonMembers& m) { m("timer", timeStampUnix); }

void PictureLayoutValue::Members(JsonMembers& m) { m("url", Url); }

void SequentialOffersLayoutValue::Members(JsonMembers& m) {
  m("current_position", CurrentOfferPosition);
  m("products", Offers);
}

void ElementLayout::Members(JsonMembers& m) {
  m("type", Type);
  m("internal_name", InternalName);
  Json value;
  if (!m.Reading()) {
    std::visit(
        [&value]<class T>(const T& known) {
          // The monostate has no JSON form, so it is passed over at compile time.
          if constexpr (!std::is_same_v<T, std::monostate>) value = ToJson(known);
        },
        Value);
    // An unlisted kind is written with its type and name only; the value it arrived with was not
    // kept.
    if (!IsFallback()) m("value", value);
    return;
  }
  m("value", value);
  // Depends on Type having been read above, as it decides how the value is parsed.
  Value = ReadValue(Type, value);
}

void DownloadAssetBundleModel::Members(JsonMembers& m) {
  m("manifest_url", AssetBundleManifestUrl);
  m("url", AssetBundleUrl);
}

void DownloadFileModel::Members(JsonMembers& m) { m("asset_bundle", DownloadAssetBundleModel); }

void CreativeModel::Members(JsonMembers& m) {
  m("id", Id);
  m("variant_id", VariantId);
  m("config_ref", ConfigRef);
  m("internal_name", InternalName);
  m("type", CreativeType);
  m("file", DownloadFileModel);
  m("layout", Layout);
  if (!m.Reading()) return;
  // Cleared so that reading into a used model does not keep old products; without a layout the
  // list stays empty.
  StoreProductIds.clear();
  if (!Layout) return;
  // ValueAs matches the exact type, so piggy offers, though derived from the offer type, and
  // offers inside a sequential group add nothing.
  for (const ElementLayout& entry : *Layout)
    if (const auto* offer = entry.ValueAs<OfferContainerLayoutValue>())
      ForEachStoreProductId(*offer, [this](const std::string& id) {
        // Keeps the order of first appearance: a, b, a gives a, b.
        if (std::ranges::find(StoreProductIds, id) == StoreProductIds.end()) StoreProductIds.push_back(id);
      });
}

// No value means no end date, which the expiry code skips. A stored 0 is a real date, the start of
// 1970, and so already past.
std::optional<DateTime> LastingCreativeModel::ValidTo() const {
  if (!validTo) return std::nullopt;
  return DateTime::FromUnixSeconds(*validTo).WithKind(DateKind::Unspecified);
}

void LastingCreativeModel::Members(JsonMembers& m) {
  m("id", Id);
  m("variant_id", VariantId);
  m("config_ref", ConfigRef);
  m("lobby_position", LobbyPosition);
  // The three models are held by shared pointer, and the lasting-creative container later
  // recognises arriving creatives by these same pointers. It waits for a shop creative only when
  // that model is set.
  m("creative", CreativeModel);
  m("icon", IconCreativeModel);
  m("shop_creative", ShopCreativeModel);
  m("valid_to", validTo);
}

}  // namespace Corvane::LiveOps
