// An asset bundle is a zip archive with an index, shipped with the game or downloaded. `index.json` lists its assets:
//
//   {"name": "shared", "assets": [{"name": "Gems", "type": "Atlas", "path": "Gems"},
//                                 {"name": "rounds", "type": "Record", "path": "rounds.json"}]}
//
// An atlas is a folder (see engine/render/atlas.h), a record a JSON file, a sprite a PNG or JPEG file. What has been
// loaded from a bundle stays usable after the bundle is unloaded, so a picture on screen never disappears.
#pragma once

#include "engine/core/task.h"
#include "engine/io/zip.h"
#include "engine/json/json.h"
#include "engine/render/atlas.h"

namespace Engine {

struct VideoClip {
  std::string name, bytes;
};

// Of the four kinds, exactly one is set.
struct BundleAsset {
  std::string name;
  std::shared_ptr<const Atlas> atlas;
  Sprite sprite;
  std::shared_ptr<const Json> record;
  std::shared_ptr<const VideoClip> video;
};

// A handle to a bundle tests false once the bundle is unloaded.
class AssetBundle : public Object {
 public:
  // Adds the index: each top-level folder is an atlas, and each top-level file an asset of its extension's kind.
  static std::string Pack(const std::string& name, ZipFiles files);
  // The text that lies beside a downloadable bundle, with its CRC and the hash that names this version of it.
  static std::string ManifestOf(std::string_view archive);
  // A manifest bundle, which names a bundle and the hash of its version: it holds one record, kManifestRecord,
  // {"bundles": [{"name": NAME, "hash": 32 hexadecimal digits}]}.
  static constexpr std::string_view kManifestRecord = "AssetBundleManifest";
  static std::string PackManifestBundle(const std::string& bundleName, std::string_view archive);

  // These two throw BadData, with the reason. A CRC of 0 is not checked.
  static void Verify(std::string_view archive, std::uint32_t crc = 0);
  static Handle<AssetBundle> Open(std::string_view archive, std::uint32_t crc = 0);
  // Logs the reason of a failure, and gives no bundle. The bundle reads its assets from the file when they are loaded,
  // and goes on reading that version should the file be replaced or deleted.
  static Handle<AssetBundle> LoadFromFile(const std::filesystem::path& file, std::uint32_t crc = 0);

  static Handle<AssetBundle> FindOpen(std::string_view name);
  static void UnloadAll();

  std::string name;

  // In the order of the index. Throws for an asset that is damaged.
  std::vector<BundleAsset> LoadAllAssets() const;
  // The same, finishing on the next frame.
  Task<std::vector<BundleAsset>> LoadAllAssetsAsync() const;
  // A sprite of its own or one in an atlas. Empty when there is none, or the bundle is damaged.
  Sprite LoadSprite(std::string_view spriteName) const;
  void Unload();

 private:
  struct Contents;
  static std::shared_ptr<Contents> Unpack(std::shared_ptr<const ZipArchive> archive, std::uint32_t crc);
  static Handle<AssetBundle> Opened(std::shared_ptr<const ZipArchive> archive, std::uint32_t crc);

  std::shared_ptr<Contents> contents_;
};

}  // namespace Engine
