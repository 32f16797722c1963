// What a creative's pop-up costs: the frame that builds it over a game, and a frame with one on screen and its
// countdown running.
#include <benchmark/benchmark.h>

#include "bench/running_game.h"
#include "engine/io/files.h"
#include "engine/render/bitmap.h"
#include "liveops/creatives/creative.h"
#include "liveops/popups/popup_components.h"

namespace Kestrel {
namespace {

// The served pop-up with the timer, in a bundle whose atlas gives each of its sprites one small page. Their middles
// are opaque, as the packer finds the card's.
std::shared_ptr<Corvane::LiveOps::Creative> WeekendChallenge() {
  const std::filesystem::path folder = std::filesystem::path(QUENDRIX_CREATIVES) / "WeekendChallengePopup";
  std::string sprites;
  for (const auto& file : std::filesystem::directory_iterator(folder / "art"))
    sprites += fmt::format(
        R"({}"{}": {{"page": 0, "rect": [0, 0, 64, 64], "size": [176, 176], "border": [60, 60, 60, 60], "opaque_middle": true}})",
        sprites.empty() ? "" : ",", file.path().stem().string());
  ZipFiles files{
      {"art/page.png", Bitmap({64, 64}, kWhite).EncodePng()},
      {"art/atlas.json", R"({"pages": [{"file": "page.png", "size": [64, 64]}], "sprites": {)" + sprites + "}}"},
      {"WeekendChallengePopup.json", Files::ReadText(folder / "WeekendChallengePopup.json").value()}};
  // Under an hour, so that the seconds show.
  const std::int64_t ends = DateTime::UtcNow().UnixSeconds() + 3000;
  auto model = std::make_shared<Corvane::LiveOps::CreativeModel>(ParseJson<Corvane::LiveOps::CreativeModel>(fmt::format(
      R"({{"id": 103, "internal_name": "WeekendChallengePopup", "layout": [
        {{"type": "text", "internal_name": "title", "value": {{"text": "Weekend challenge"}}}},
        {{"type": "text", "internal_name": "body", "value": {{"text": "Clear 20 lines before the weekend is over."}}}},
        {{"type": "timer", "internal_name": "ends", "value": {{"timer": {}}}}},
        {{"type": "text_localised", "internal_name": "caption", "value": {{"text_key": "Popups/Go"}}}},
        {{"type": "app_link_button", "internal_name": "main", "value": {{"app_link": "quendrix://close"}}}},
        {{"type": "creative_close", "internal_name": "close", "value": {{}}}}]}})",
      ends)));
  auto creative = std::make_shared<Corvane::LiveOps::Creative>(model);
  creative->Bundle = AssetBundle::Open(AssetBundle::Pack("WeekendChallengePopup", std::move(files)));
  return creative;
}

void PopupFrame(benchmark::State& state) {
  DrawnGame game;
  const auto creative = WeekendChallenge();
  const auto shown = creative->ShowPopupAsync();
  game.driver.RunFrames();
  Node& layer = *Handle(Scenes::Get().Persistent().FindNode("Creative"));
  layer.SetActive(true);
  shown.Result()->SetParent(layer);
  game.driver.Wait(1);
  game.Frame();
  const auto& timer = *Handle(layer.Find<Corvane::LiveOps::TimerPopupElementComponent>());
  const std::string before = timer.text->text;
  int drawCalls = 0;
  for (auto _ : state) drawCalls = game.Frame();
  state.counters["draw_calls"] = drawCalls;
  state.counters["filled_screens"] = FilledScreens();
  state.counters["timer_changed"] = timer.text->text != before;
}
BENCHMARK(PopupFrame)->Unit(benchmark::kMillisecond)->MinTime(4);

// The frame in which a creative's pop-up comes up: its template read from the bundle, its nodes made and filled from
// the model, and all of it drawn for the first time. Each round has a fresh creative, as each is shown once.
void PopupBuildFrame(benchmark::State& state) {
  DrawnGame game;
  Node& layer = *Handle(Scenes::Get().Persistent().FindNode("Creative"));
  layer.SetActive(true);
  for (auto _ : state) {
    state.PauseTiming();
    const auto creative = WeekendChallenge();
    state.ResumeTiming();
    const auto shown = creative->ShowPopupAsync();
    if (!shown.IsDone() || !shown.Result()) {
      state.SkipWithError("the pop-up was not built at once");
      break;
    }
    shown.Result()->SetParent(layer);
    game.Frame();
    state.PauseTiming();
    creative->Close();
    game.driver.RunFrames();
    state.ResumeTiming();
  }
}
BENCHMARK(PopupBuildFrame)->Unit(benchmark::kMillisecond)->MinTime(4);

}  // namespace
}  // namespace Kestrel
