// A bundle's manifest as the content server answers it, and the addresses that answers name, one a line: a manifest
// is refused or gives a checksum and a hash of 32 lower-case hexadecimal digits, and an address is usable or not.
#include "fuzz/fuzz_app.h"
#include "kit/bundles/asset_bundle_loader.h"

using namespace Corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = Fuzzing::TextOf(data, size);
  if (const auto manifest = AssetBundleManifestManager::ParseManifestContent(text))
    Fuzzing::Require(manifest->Hash.size() == 32 &&
                     manifest->Hash.find_first_not_of("0123456789abcdef") == std::string::npos);
  for (const std::string_view line : Engine::Split(text, "\n"))
    if (AssetBundleLoader::IsUsableAddress(line))
      Fuzzing::Require(!AssetBundleLoader::GetBundleNameFromUrl(line).empty());
  return 0;
}
