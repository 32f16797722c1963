/*
 * Packs assets into a zip archive with an index, and opens such archives to load assets from them.
 * Every way of opening goes through Opened, which lets Unpack check the whole archive before the
 * bundle joins the shared list of open ones. That list owns the bundles until they are unloaded,
 * while callers get handles. Loading goes through Contents::Asset, which gives out again what
 * somebody still holds and otherwise reads it from the archive.
 */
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

// The index stores these by name, so renaming one makes bundles packed earlier unreadable.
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
  // The file that must be there for the asset to exist. An atlas's path is its folder, so "Gems"
  // gives "Gems/atlas.json".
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
  // Only its atlas.json stands for a folder: "Gems/atlas.json" gives the atlas "Gems", and
  // "Gems/page.png" gives nothing.
  if (const std::string folder = file.parent_path(); !folder.empty())
    return file.filename() == "atlas.json" ? std::optional(IndexEntry{folder, AssetKind::Atlas, folder}) : std::nullopt;
  const std::string extension = file.extension();
  if (extension == ".json") return IndexEntry{file.stem(), AssetKind::Record, file};
  if (extension == ".png" || extension == ".jpg") return IndexEntry{file.stem(), AssetKind::Sprite, file};
  if (extension == ".mp4" || extension == ".webm") return IndexEntry{file.stem(), AssetKind::Video, file};
  // A stray file at the top level stops the packing instead of being left out unnoticed.
  // Extensions are compared as written, so ".PNG" ends up here too.
  throw BadData(file.string() + " is of no kind that a bundle carries");
}

// A picture is decoded when it is drawn or read, and each time again: the texture keeps no copy of its pixels.
std::shared_ptr<Texture> PictureOf(const std::string& path, const std::shared_ptr<const ZipArchive>& archive) {
  // Unpacks the picture once just to learn its size, which the texture needs from the start.
  const std::optional<Vec2i> size = Bitmap::SizeOf(archive->Read(path).value());
  if (!size) throw BadData(path + " is no picture");
  // The function holds a share of the archive, so the picture can still be read after its bundle
  // is unloaded.
  return std::make_shared<Texture>(
      *size, [=] { return archive->Read(path); }, fmt::format("The picture {}", path), TextureFilter::Linear,
      Texture::Loaded::Readable);
}

// Fills the one member that matches the entry's kind. A file that cannot be had makes value()
// throw, so no half-filled asset is returned.
BundleAsset Load(const IndexEntry& entry, const std::shared_ptr<const ZipArchive>& archive) {
  BundleAsset asset{entry.name};
  switch (entry.type) {
    case AssetKind::Atlas:
      asset.atlas = std::make_shared<Atlas>(Atlas::Load(
          [archive, folder = entry.path](const std::string& file) { return archive->Read(folder + "/" + file); }));
      break;
    case AssetKind::Sprite: asset.sprite = Sprite::Of(PictureOf(entry.path, archive)); break;
    case AssetKind::Record:
      asset.record = std::make_shared<Json>(Json::Parse(archive->Read(entry.path).value()));
      break;
    case AssetKind::Video:
      asset.video = std::make_shared<VideoClip>(entry.name, archive->Read(entry.path).value());
      break;
  }
  return asset;
}

// The owners of all open bundles. Taking one out of here is what lets it be destroyed.
struct OpenBundles : StaticState<OpenBundles> {
  std::vector<std::shared_ptr<AssetBundle>> all;
};

}  // namespace

// Each opening makes its own Contents, so the same archive opened twice shares no textures between
// the two bundles.
struct AssetBundle::Contents {
  // Its packed bytes, or its file on disk with only the directory read: each asset is unpacked when it is loaded.
  std::shared_ptr<const ZipArchive> archive;
  Index index;
  // What users hold of each entry, so that all of them share one texture for each picture. Once none holds a picture
  // or an atlas any more, the renderer lets go of its pixels, and the next load makes it anew. Records are kept.
  struct Held {
    std::weak_ptr<const Atlas> atlas;
    std::weak_ptr<Texture> texture;
    std::shared_ptr<const Json> record;
    std::weak_ptr<const VideoClip> video;
  };
  // Runs parallel to index.assets, entry by entry.
  std::vector<Held> held;

  BundleAsset Asset(std::size_t entry) {
    // Does its work on the first call only, as the index no longer changes once the bundle is
    // open.
    held.resize(index.assets.size());
    Held& kept = held[entry];
    // Locking comes before the test, so that what is found cannot vanish before it is returned.
    BundleAsset asset{index.assets[entry].name, kept.atlas.lock(), Sprite::Of(kept.texture.lock()), kept.record,
                      kept.video.lock()};
    if (asset.atlas || asset.sprite || asset.record || asset.video) return asset;
    asset = Load(index.assets[entry], archive);
    // Reached only if loading succeeded. After a throw the entry stays empty, and the next call
    // tries again.
    kept = {asset.atlas, asset.sprite.texture, asset.record, asset.video};
    return asset;
  }
};

std::string AssetBundle::Pack(const std::string& name, ZipFiles files) {
  Index index{name};
  for (const auto& [path, bytes] : files)
    if (const auto entry = EntryFor(path)) index.assets.push_back(*entry);
  // The index is added last, when it lists everything. emplace does not replace a file of that
  // name, and its refusal becomes the error.
  if (!files.emplace(kIndexFile, ToJsonText(index)).second) throw BadData("index.json is the bundle's own file");
  return Zip(files);
}

// Both sums are taken over the packed bytes, so they describe this very archive and not just the
// assets in it.
std::string AssetBundle::ManifestOf(std::string_view archive) {
  return fmt::format(
      "ManifestFileVersion: 0\nCRC: {}\nHashes:\n  AssetFileHash:\n    serializedVersion: 2\n    Hash: {}\n",
      Crc32(archive), ToHex(Md5(archive)));
}

std::string AssetBundle::PackManifestBundle(const std::string& bundleName, std::string_view archive) {
  const Json record =
      JsonObject{{"bundles", JsonArray{JsonObject{{"name", bundleName}, {"hash", ToHex(Md5(archive))}}}}};
  // The file name without its extension becomes the asset's name, so the record is found under
  // kManifestRecord. The hash is the same one that ManifestOf writes for that archive.
  return Pack(bundleName + ".manifest", {{std::string(kManifestRecord) + ".json", record.Dump()}});
}

std::shared_ptr<AssetBundle::Contents> AssetBundle::Unpack(std::shared_ptr<const ZipArchive> archive,
                                                           std::uint32_t crc) {
  // The checksum comes first, so that a wrong archive is turned away before anything is unpacked.
  if (crc != 0 && archive->Checksum() != crc)
    throw BadData(fmt::format("CRC mismatch: expected {}, found {}", crc, archive->Checksum()));
  // Every file is unpacked once, so that a damaged one is found here, and none is kept.
  archive->Verify();
  // `archive` is empty after this move; what follows has to go through contents->archive.
  auto contents = std::make_shared<Contents>(std::move(archive));
  const ZipArchive& files = *contents->archive;
  if (!files.Contains(kIndexFile)) throw BadData("The archive has no index");
  try {
    // The check above makes it right to dereference the result. A JSON error is turned into
    // BadData, so that callers meet one kind of error for a bad index.
    contents->index = ParseJson<Index>(*files.Read(kIndexFile));
  } catch (const JsonError& error) {
    throw BadData(fmt::format("The index is unsound: {}", error.what()));
  }
  // For an atlas this looks for its atlas.json alone; its other files are first asked for when it
  // is loaded.
  for (const IndexEntry& entry : contents->index.assets)
    if (!files.Contains(entry.MainFile())) throw BadData("The archive lacks " + entry.MainFile());
  return contents;
}

void AssetBundle::Verify(std::string_view archive, std::uint32_t crc) {
  // Goes through all the checks of an opening and drops the result, so no bundle is listed.
  Unpack(std::make_shared<ZipArchive>(std::string(archive)), crc);
}

Handle<AssetBundle> AssetBundle::Opened(std::shared_ptr<const ZipArchive> archive, std::uint32_t crc) {
  const auto bundle = std::make_shared<AssetBundle>();
  // If this throws, the bundle has not been listed yet and simply goes away.
  bundle->contents_ = Unpack(std::move(archive), crc);
  bundle->name = bundle->contents_->index.name;
  return *OpenBundles::Get().all.emplace_back(bundle);
}

Handle<AssetBundle> AssetBundle::Open(std::string_view archive, std::uint32_t crc) {
  return Opened(std::make_shared<ZipArchive>(std::string(archive)), crc);
}

Handle<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file, std::uint32_t crc) {
  // A missing file and a failed opening both end in a log entry and the empty handle below.
  try {
    // Asked through Files, so that a write of the file that was called for before has landed.
    if (Files::Exists(file)) return Opened(ZipArchive::OpenFile(file), crc);
    Log::Error("There is no bundle {}", file.string());
  } catch (const std::runtime_error& error) {
    Log::Error("Cannot open the bundle {}: {}", file.string(), error.what());
  }
  return nullptr;
}

Handle<AssetBundle> AssetBundle::FindOpen(std::string_view name) {
  // Names need not be unique: of several bundles with the same name, the one opened first is
  // found.
  for (const auto& bundle : OpenBundles::Get().all)
    if (bundle->name == name) return *bundle;
  return nullptr;
}

void AssetBundle::UnloadAll() {
  // The list is emptied before any bundle ends. Whatever reacts to an ending may open or unload
  // bundles without disturbing this loop.
  for (const auto& bundle : std::exchange(OpenBundles::Get().all, {})) bundle->EndLife();
}

void AssetBundle::Unload() {
  EndLife();
  // Must stay the last step, as the list may hold the last share of this object. The pointer from
  // shared_from_this() keeps it alive until the erasing is done.
  std::erase(OpenBundles::Get().all, shared_from_this());
}

std::vector<BundleAsset> AssetBundle::LoadAllAssets() const {
  std::vector<BundleAsset> assets;
  for (std::size_t entry = 0; entry < contents_->index.assets.size(); ++entry)
    assets.push_back(contents_->Asset(entry));
  return assets;
}

Task<std::vector<BundleAsset>> AssetBundle::LoadAllAssetsAsync() const {
  // Only the beginning is put off: after the wait all assets load in one go, within that frame.
  // The bundle must still exist then.
  co_await NextFrame();
  co_return LoadAllAssets();
}

Sprite AssetBundle::LoadSprite(std::string_view spriteName) const {
  try {
    // The first match in the order of the index wins, be it a single sprite or one in an atlas.
    // Single sprites of other names are not loaded.
    for (std::size_t entry = 0; entry < contents_->index.assets.size(); ++entry) {
      const IndexEntry& listed = contents_->index.assets[entry];
      if (listed.type == AssetKind::Sprite && listed.name == spriteName) return contents_->Asset(entry).sprite;
      if (listed.type == AssetKind::Atlas)
        if (Sprite packed = contents_->Asset(entry).atlas->Find(spriteName)) return packed;
    }
  } catch (const std::exception& error) {
    Log::Error("Cannot load the bundle {}: {}", name, error.what());
  }
  return {};
}

}  // namespace Engine
