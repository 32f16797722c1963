#include "engine/assets/asset_bundle.h"

#include "engine/core/log.h"
#include "engine/core/static_state.h"
#include "engine/core/wait.h"
#include "engine/io/files.h"
#include "engine/json/mapping.h"
#include "engine/render/texture.h"

namespace Engine {
namespace {

constexpr const char* kIndexFile = "index.json";

enum class AssetKind { Atlas, Sprite, Record, Video };
ENUM_NAMES(AssetKind, Atlas, Sprite, Record, Video)

struct IndexEntry {
  std::string name;
  AssetKind type = AssetKind::Record;
  std::string path;

  void Members(JsonMembers& m) {
    m("name", name, JsonFlags::Required);
    m("type", type, JsonFlags::Required | JsonFlags::EnumNames);
    m("path", path, JsonFlags::Required);
  }
  std::string MainFile() const { return type == AssetKind::Atlas ? path + "/atlas.json" : path; }
};

struct Index {
  std::string name;
  std::vector<IndexEntry> assets;

  void Members(JsonMembers& m) {
    m("name", name, JsonFlags::Required);
    m("assets", assets, JsonFlags::Required);
  }
};

// Nothing for a file that is only part of an asset.
std::optional<IndexEntry> EntryFor(const std::filesystem::path& file) {
  if (const std::string folder = file.parent_path(); !folder.empty())
    return file.filename() == "atlas.json" ? std::optional(IndexEntry{folder, AssetKind::Atlas, folder}) : std::nullopt;
  const std::string extension = file.extension();
  if (extension == ".json") return IndexEntry{file.stem(), AssetKind::Record, file};
  if (extension == ".png" || extension == ".jpg") return IndexEntry{file.stem(), AssetKind::Sprite, file};
  if (extension == ".mp4" || extension == ".webm") return IndexEntry{file.stem(), AssetKind::Video, file};
  throw BadData(file.string() + " is of no kind that a bundle carries");
}

BundleAsset Load(const IndexEntry& entry, const std::shared_ptr<const ZipFiles>& files) {
  BundleAsset asset{entry.name};
  const std::string& bytes = files->at(entry.MainFile());
  switch (entry.type) {
    case AssetKind::Atlas:
      asset.atlas = std::make_shared<Atlas>(Atlas::Load([files, folder = entry.path](const std::string& file) {
        const auto found = files->find(folder + "/" + file);
        return found == files->end() ? std::nullopt : std::optional(found->second);
      }));
      break;
    case AssetKind::Sprite: asset.sprite = Sprite::Of(std::make_shared<Texture>(Bitmap::Decode(bytes).value())); break;
    case AssetKind::Record: asset.record = std::make_shared<Json>(Json::Parse(bytes)); break;
    case AssetKind::Video: asset.video = std::make_shared<VideoClip>(entry.name, bytes); break;
  }
  return asset;
}

struct OpenBundles : StaticState<OpenBundles> {
  std::vector<std::shared_ptr<AssetBundle>> all;
};

}  // namespace

struct AssetBundle::Contents {
  std::shared_ptr<const ZipFiles> files;
  Index index;
  // Kept from the first load, so that all users share one texture for each picture.
  std::optional<std::vector<BundleAsset>> loaded;
};

std::string AssetBundle::Pack(const std::string& name, ZipFiles files) {
  Index index{name};
  for (const auto& [path, bytes] : files)
    if (const auto entry = EntryFor(path)) index.assets.push_back(*entry);
  if (!files.emplace(kIndexFile, ToJsonText(index)).second) throw BadData("index.json is the bundle's own file");
  return Zip(files);
}

std::string AssetBundle::ManifestOf(std::string_view archive) {
  return fmt::format(
      "ManifestFileVersion: 0\nCRC: {}\nHashes:\n  AssetFileHash:\n    serializedVersion: 2\n    Hash: {}\n",
      Crc32(archive), ToHex(Md5(archive)));
}

std::string AssetBundle::PackManifestBundle(const std::string& bundleName, std::string_view archive) {
  const Json record =
      JsonObject{{"bundles", JsonArray{JsonObject{{"name", bundleName}, {"hash", ToHex(Md5(archive))}}}}};
  return Pack(bundleName + ".manifest", {{std::string(kManifestRecord) + ".json", record.Dump()}});
}

std::shared_ptr<AssetBundle::Contents> AssetBundle::Unpack(std::string_view archive, std::uint32_t crc) {
  if (crc != 0 && Crc32(archive) != crc)
    throw BadData(fmt::format("CRC mismatch: expected {}, found {}", crc, Crc32(archive)));
  auto contents = std::make_shared<Contents>(std::make_shared<ZipFiles>(Unzip(archive)));
  const ZipFiles& files = *contents->files;
  if (!files.contains(kIndexFile)) throw BadData("The archive has no index");
  try {
    contents->index = ParseJson<Index>(files.at(kIndexFile));
  } catch (const JsonError& error) {
    throw BadData(fmt::format("The index is unsound: {}", error.what()));
  }
  for (const IndexEntry& entry : contents->index.assets)
    if (!files.contains(entry.MainFile())) throw BadData("The archive lacks " + entry.MainFile());
  return contents;
}

void AssetBundle::Verify(std::string_view archive, std::uint32_t crc) { Unpack(archive, crc); }

Handle<AssetBundle> AssetBundle::Open(std::string_view archive, std::uint32_t crc) {
  const auto bundle = std::make_shared<AssetBundle>();
  bundle->contents_ = Unpack(archive, crc);
  bundle->name = bundle->contents_->index.name;
  return *OpenBundles::Get().all.emplace_back(bundle);
}

Handle<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file, std::uint32_t crc) {
  try {
    if (const auto archive = Files::Read(file)) return Open(*archive, crc);
    Log::Error("There is no bundle {}", file.string());
  } catch (const std::runtime_error& error) {
    Log::Error("Cannot open the bundle {}: {}", file.string(), error.what());
  }
  return nullptr;
}

Handle<AssetBundle> AssetBundle::FindOpen(std::string_view name) {
  for (const auto& bundle : OpenBundles::Get().all)
    if (bundle->name == name) return *bundle;
  return nullptr;
}

void AssetBundle::UnloadAll() {
  for (const auto& bundle : std::exchange(OpenBundles::Get().all, {})) bundle->EndLife();
}

void AssetBundle::Unload() {
  EndLife();
  std::erase(OpenBundles::Get().all, shared_from_this());
}

std::vector<BundleAsset> AssetBundle::LoadAllAssets() const {
  if (!contents_->loaded) {
    std::vector<BundleAsset> assets;
    for (const IndexEntry& entry : contents_->index.assets) assets.push_back(Load(entry, contents_->files));
    contents_->loaded = std::move(assets);
  }
  return *contents_->loaded;
}

Task<std::vector<BundleAsset>> AssetBundle::LoadAllAssetsAsync() const {
  co_await NextFrame();
  co_return LoadAllAssets();
}

Sprite AssetBundle::LoadSprite(std::string_view spriteName) const {
  try {
    for (const BundleAsset& asset : LoadAllAssets()) {
      if (asset.sprite && asset.name == spriteName) return asset.sprite;
      if (asset.atlas)
        if (Sprite packed = asset.atlas->Find(spriteName)) return packed;
    }
  } catch (const std::exception& error) {
    Log::Error("Cannot load the bundle {}: {}", name, error.what());
  }
  return {};
}

}  // namespace Engine
