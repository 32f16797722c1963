// The pop-ups that the stand-in serves: each definition is accepted with its own art, the values of its campaign fill
// every element, and each shows one message whose texts fit.
#include "backend/liveops.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "tests/liveops/popups/popup_fixture.h"

namespace Corvane::LiveOps {
namespace {

// The creatives are found from the docs folder, as backend/creatives beside it.
const std::filesystem::path kCreatives = std::filesystem::path(QUENDRIX_DOCS).parent_path() / "backend/creatives";

// The sprites of a creative's art folder, at the size of their drawings.
std::function<Sprite(std::string_view)> ArtOf(const std::string& name) {
  // The returned function outlives this call, so it shares ownership of the map. The transparent
  // comparator lets it look up a string_view without building a string.
  auto sizes = std::make_shared<std::map<std::string, Vec2, std::less<>>>();
  for (const auto& file : std::filesystem::directory_iterator(kCreatives / name / "art")) {
    const std::string svg = Files::ReadText(file.path()).value();
    // Skips the attribute's name and the two characters after it, so width="176" gives 176, as
    // stof stops at the closing quote. The first match counts, so the drawing's own size must come
    // before any other attribute with the same ending.
    const auto number = [&svg](std::string_view attribute) {
      const std::size_t at = svg.find(std::string(attribute) + "=\"") + attribute.size() + 2;
      return std::stof(svg.substr(at));
    };
    sizes->emplace(file.path().stem().string(), Vec2(number("width"), number("height")));
  }
  return [sizes](std::string_view sprite) {
    const auto found = sizes->find(sprite);
    // An unknown name gives an empty sprite and no error.
    if (found == sizes->end()) return Sprite();
    Sprite drawn = Sprite::Of(std::make_shared<Texture>(Bitmap({4, 4}, kWhite)));
    drawn.size = found->second;
    return drawn;
  };
}

using PopupContentTest = PopupTest;

TEST_F(PopupContentTest, EachServedPopupShowsOneMessageThatFits) {
  // As the stand-in answers each campaign, one to a call, to a player who meets all their conditions.
  Backend::LiveOpsServer server(Resources::Path("server/liveops"));
  // Set aside because the loop replaces the server's list with one campaign at a time.
  const Json campaigns = server.campaigns;
  JsonArray served;
  for (const Json& campaign : campaigns.Items()) {
    // Only these three fields are carried over, so nothing else in a campaign can keep it from
    // being served.
    server.campaigns = JsonArray{
        JsonObject{{"name", campaign["name"]}, {"trigger", campaign["trigger"]}, {"creatives", campaign["creatives"]}}};
    HttpRequest request{.method = "POST"};
    request.body = Json(JsonObject{{"app_id", "a"},
                                   {"install_id", "i"},
                                   {"triggers", JsonArray{JsonObject{{"key", campaign["trigger"]}}}}})
                       .Dump();
    const Json answer = Json::Parse(server.Answer("http://server", "/api/v3/campaigns", request)->body);
    for (const Json& creative : answer["creatives"].Items()) served.push_back(creative);
  }
  int shown = 0;
  for (const Json& creative : served) {
    const auto model = std::make_shared<CreativeModel>(FromJson<CreativeModel>(creative));
    if (model->CreativeType != ManifestCreativeType::Generic) continue;
    // The internal name is both the creative's folder and the name of its definition file.
    const std::string& name = model->InternalName;
    SCOPED_TRACE(name);
    const Json definition = Json::Parse(Files::ReadText(kCreatives / name / (name + ".json")).value());
    // Cleared for each pop-up, so that the check below sees only this one's messages.
    log.clear();
    auto& popup = Instantiate<LiveOpsPopupComponent>(Root(), PopupTemplateOf(definition, ArtOf(name)));
    popup.Show(*model, fabric.CreateLayoutInteractivity(model), nullptr, *logger, time);
    RunFrames();
    EXPECT_FALSE(Logged("Can't find layoutElement"));
    // The comparison adds one for KeepGoingPopup, which has two ways to close; the others have
    // one.
    EXPECT_EQ(popup.CreativeCloseComponents().size(), 1u + (name == "KeepGoingPopup"));
    int greenButtons = 0;
    // The sprites are all plain white here, so the green button is recognised by the size of its
    // drawing.
    for (const Handle<Image>& image : popup.GetNode().FindAll<Image>())
      if (image->GetNode().Get<Button>() && image->sprite.size == Vec2(176, 176)) ++greenButtons;
    EXPECT_EQ(greenButtons, 1);
    for (const Handle<Text>& text : popup.GetNode().FindAll<Text>()) {
      SCOPED_TRACE(text->GetNode().name);
      EXPECT_FALSE(text->PlainText().empty());
      // Fitting is not enough: a text that fits only because it is smaller than 36 fails too.
      EXPECT_GE(text->FontSize(), 36);
      const Rect bounds = text->Bounds(), room = text->GetNode().LocalRect();
      EXPECT_TRUE(room.Contains(bounds.min) && room.Contains(bounds.max)) << text->PlainText();
    }
    EXPECT_LE(Split(TextOf(popup, "Title").PlainText(), " ").size(), 5u);
    popup.GetNode().Destroy();
    ++shown;
  }
  // Without this the test would pass if no creative were served or all were skipped.
  EXPECT_GE(shown, 5);
}

}  // namespace
}  // namespace Corvane::LiveOps
