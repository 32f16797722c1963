/*
 * Recolours grey league tiles. LoadLeagueTileProfile builds a gradient material for each map in a
 * data file and stores it under the number of its ColorName. TryGetMaterial parses a colour's name
 * back to that number, so the enum's order ties the two together, and SetColor hands the material
 * it finds to the controller's images.
 */
#include "meta/leagues/views/gradient_mapping.h"

#include "engine/io/resources.h"
#include "engine/render/material.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

using LeaderboardsModule::Configs::ColorName;

struct GradientMap {
  ColorName name{};
  Color lip, face, light, text;
  void Members(JsonMembers& m) { JSON_FIELDS(m, name, lip, face, light, text); }
};
struct GradientMapFile {
  std::vector<GradientMap> gradients;
  void Members(JsonMembers& m) { JSON_FIELDS(m, gradients); }
};

// The weights add up to 1, so a pure grey gives back its own value. The shader below repeats them,
// and the two must change together or the stops no longer meet the picture's shades.
float Luminance(Color color) { return 0.299f * color.r + 0.587f * color.g + 0.114f * color.b; }

// The grey tile's lip, face and light (assets/art/generate.py) land on the map's three colours; darker shades go
// toward black and the white highlight stays white.
std::shared_ptr<Material> GradientMaterial(const GradientMap& map) {
  // Dividing by alpha first and multiplying at the end gives soft edges the same shade as solid
  // parts; alpha 0 skips the division. With stops near 0.31, 0.48 and 0.67, a shade of 0.40 lands
  // a little over half way from lip to face.
  auto material = std::make_shared<Material>(R"(
    uniform vec4 _Lip, _Face, _Light, _Stops;
    void main() {
      vec4 texel = texture(picture, uv);
      float shade = texel.a > 0.0 ? dot(texel.rgb / texel.a, vec3(0.299, 0.587, 0.114)) : 0.0;
      vec3 mapped = shade < _Stops.x ? _Lip.rgb * shade / _Stops.x
                  : shade < _Stops.y ? mix(_Lip.rgb, _Face.rgb, (shade - _Stops.x) / (_Stops.y - _Stops.x))
                  : shade < _Stops.z ? mix(_Face.rgb, _Light.rgb, (shade - _Stops.y) / (_Stops.z - _Stops.y))
                                     : mix(_Light.rgb, vec3(1.0), (shade - _Stops.z) / (1.0 - _Stops.z));
      color = vec4(mapped * texel.a, texel.a) * tint;
    })");
  material->Set("_Lip", map.lip);
  material->Set("_Face", map.face);
  material->Set("_Light", map.light);
  material->Set("_Stops", Vec4(Luminance(Color::Parse("#4B4972").value()), Luminance(Color::Parse("#77759E").value()),
                               Luminance(Color::Parse("#A9A7C9").value()), 1));
  return material;
}

}  // namespace

std::shared_ptr<TintableTileProfileSet> LoadLeagueTileProfile() {
  constexpr std::string_view kFile = "LeagueTileProfile";
  const auto file = ParseJsonOr<GradientMapFile>(Resources::Text(kFile).value_or(""), kFile);
  auto profile = std::make_shared<TintableTileProfileSet>();
  for (const GradientMap& map : file.gradients) {
    // Placed by enum value, whatever the file's order. If a name comes twice, the later material
    // replaces the earlier, while colorMappings keeps both entries.
    profile->materials.at(static_cast<size_t>(map.name)) = GradientMaterial(map);
    profile->colorMappings.push_back({map.name, map.text});
  }
  return profile;
}

bool GradientMappingController::TryGetMaterial(std::string_view color, std::shared_ptr<Material>& material) const {
  material = nullptr;
  const std::optional<ColorName> name = ParseEnum<ColorName>(color);
  if (!name) {
    ZentrioLogger::LogError(fmt::format("Unknown color: {}", color), LogContext::Leaderboards);
    return false;
  }
  const auto index = static_cast<size_t>(*name);
  // A profile that is not set counts as 0 slots and so ends in the same error as a short list.
  // "Blue" has index 4 and needs a count of at least 5.
  const size_t count = materialData ? materialData->materials.size() : 0;
  if (index >= count) {
    ZentrioLogger::LogError(fmt::format("Material list is too short (count: {}) for color index {}", count, index),
                            LogContext::Leaderboards);
    return false;
  }
  material = materialData->materials[index];
  return true;
}

void GradientMappingController::SetColor(std::string_view color) {
  std::shared_ptr<Material> material;
  if (!TryGetMaterial(color, material)) return;
  for (const Handle<Image>& image : images)
    if (image) image->material = material;
}

}  // namespace Kestrel
