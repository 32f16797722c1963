// pack-bundle OUT [--manifest | --manifest-bundle] ASSET...: packs files and atlas folders into the asset bundle OUT;
// with --manifest writes the sidecar that a download is checked against, and with --manifest-bundle the manifest
// bundle OUT.manifest that names OUT's version.
#include "engine/assets/asset_bundle.h"
#include "engine/io/files.h"
#include "engine/scene/app.h"

using namespace Engine;

int main(int argc, char** argv) try {
  if (argc < 2) throw std::runtime_error("give OUT [--manifest] ASSET...");
  const App app;
  const Files::Path out = argv[1];
  std::vector<Files::Path> assets(argv + 2, argv + argc);
  const bool withManifest = std::erase(assets, "--manifest") > 0;
  const bool withManifestBundle = std::erase(assets, "--manifest-bundle") > 0;

  ZipFiles files;
  for (const Files::Path& asset : assets)
    for (const Files::Path& file : is_directory(asset) ? Files::List(asset) : std::vector{asset})
      files[file.lexically_relative(asset.parent_path())] = Files::Read(file).value();

  const std::string archive = AssetBundle::Pack(out.filename(), std::move(files));
  // A damaged asset fails the build rather than the game.
  AssetBundle::Open(archive)->LoadAllAssets();
  Files::CreateFolder(out.parent_path());
  Files::Write(out, archive);
  if (withManifest) Files::Write(out.string() + ".manifest", AssetBundle::ManifestOf(archive));
  if (withManifestBundle)
    Files::Write(out.string() + ".manifest", AssetBundle::PackManifestBundle(out.filename(), archive));
} catch (const std::exception& error) {
  fmt::print(stderr, "pack-bundle: {}\n", error.what());
  return 1;
}
