/*
 * Reads the shipped records of each collectable once and answers lookups from the list kept in
 * memory. A public lookup passes its resource name and the field to compare to Find, which walks
 * the list from ItemsOf; that parses the resource on the first call for the type. Results are the
 * catalogue's own entries, so callers share one object for each record and see each other's
 * changes to it.
 */
#include "gameplay/mechanics/collectable_catalogues.h"

#include "engine/io/resources.h"
#include "gameplay/mechanics/butterflies/butterfly_lut.h"

namespace Kestrel {
namespace {

// An entry as the resource lists it. The pictures are looked up by their names where they are shown.
struct ShippedItem {
  std::string guid, guidReadable, name, iconImgName, tileImgName;
  int imageLutIdx = 0, appleCrateType = 0;

  void Members(JsonMembers& m) {
    JSON_FIELDS(m, guid, guidReadable, name, iconImgName, tileImgName, imageLutIdx, appleCrateType);
  }
};

// Kept for each item type, not for each resource: the first resource asked for fills the list, so
// a type must go with one resource name throughout.
template <class Item>
struct Catalogue : StaticState<Catalogue<Item>> {
  std::vector<std::shared_ptr<Item>> items;
  bool loaded = false;
};

template <class Item>
const std::vector<std::shared_ptr<Item>>& ItemsOf(std::string_view resource) {
  auto& catalogue = Catalogue<Item>::Get();
  // The flag goes up before the parsing, whatever comes of it: a resource that yields no records
  // leaves an empty list, which is not read again while this state lives.
  if (std::exchange(catalogue.loaded, true)) return catalogue.items;
  for (const ShippedItem& shipped :
       ParseJsonOr<std::vector<ShippedItem>>(Resources::Text(resource).value_or(""), resource)) {
    auto item = std::make_shared<Item>();
    item->guid = shipped.guid;
    item->guidReadable = shipped.guidReadable;
    item->iconImgName = shipped.iconImgName;
    item->tileImgName = shipped.tileImgName;
    item->imageLutIdx = shipped.imageLutIdx;
    // Only a type that declares the member receives the value; for the others the line compiles to
    // nothing. Renaming the member in its type would therefore drop the value without an error.
    if constexpr (requires { item->gemName; }) item->gemName = shipped.name;
    if constexpr (requires { item->appleCrateType; }) item->appleCrateType = shipped.appleCrateType;
    catalogue.items.push_back(std::move(item));
  }
  return catalogue.items;
}

template <class Item>
std::shared_ptr<Item> Find(std::string_view resource, std::string MechanicItem::* name, std::string_view text) {
  // Empty text finds nothing, as it would otherwise match an entry whose field is blank. Among
  // duplicates the first in the resource's order wins.
  for (const auto& item : ItemsOf<Item>(resource))
    if (!text.empty() && EqualsIgnoreCase((*item).*name, text)) return item;
  return nullptr;
}

}  // namespace

std::shared_ptr<GemDataModel> GemDataService::GetDataModelFromId(std::string_view id) {
  return Find<GemDataModel>("Gems", &MechanicItem::guid, id);
}

std::shared_ptr<GemDataModel> GemDataService::GetDataModelFromSpriteName(std::string_view name) {
  return Find<GemDataModel>("Gems", &MechanicItem::iconImgName, name);
}

std::shared_ptr<BalloonDataModel> BalloonDataService::GetDataModelFromId(std::string_view id) {
  return Find<BalloonDataModel>("Balloons", &MechanicItem::guid, id);
}

std::shared_ptr<BalloonDataModel> BalloonDataService::GetDataModelFromSpriteName(std::string_view name) {
  return Find<BalloonDataModel>("Balloons", &MechanicItem::iconImgName, name);
}

std::shared_ptr<ButterflyDataModel> ButterflyDataService::GetDataModelFromId(std::string_view id) {
  return Find<ButterflyDataModel>("Butterflies", &MechanicItem::guid, id);
}

std::shared_ptr<const ButterflyLutDataModel> ButterflyDataService::ButterflyLutDataModel() {
  struct Lut : StaticState<Lut> {
    // The enclosing function has the same name as the type and hides it here, hence the Kestrel::
    // prefix.
    std::shared_ptr<const Kestrel::ButterflyLutDataModel> table =
        std::make_shared<Kestrel::ButterflyLutDataModel>(ParseJsonOr<Kestrel::ButterflyLutDataModel>(
            Resources::Text("Data/ButterflyDataLut").value_or(""), "Data/ButterflyDataLut"));
  };
  return Lut::Get().table;
}

std::shared_ptr<FlowerDataModel> FlowerDataService::GetDataModelFromId(std::string_view id) {
  return Find<FlowerDataModel>("Flowers", &MechanicItem::guid, id);
}

std::shared_ptr<AppleDataModel> AppleDataService::GetDataModelFromId(std::string_view id) {
  return Find<AppleDataModel>("Apples", &MechanicItem::guid, id);
}

const std::vector<std::shared_ptr<AppleDataModel>>& AppleDataService::GetAllDataModels() {
  return ItemsOf<AppleDataModel>("Apples");
}

}  // namespace Kestrel
