/*
 * Turns a downloaded text of names into names for the bots and the player. The data service looks
 * up the list's address in the remote config, and the generator fetches the list, shuffles it by
 * seed and hands out names from the front. The same list and seed therefore give the same names
 * again. A missing address or an empty list yields no names instead of an error.
 */
#include "meta/leagues/players/participant_names.h"

namespace Kestrel::LeaderboardsModule {

// These keys are the JSON form, so data written under an old key would not be found after a
// rename.
void LeagueParticipantData::Members(JsonMembers& m) {
  m("name", Name);
  m("avatar_index", AvatarIndex);
  m("avatar_selection_offset", AvatarSelectionOffset);
  m("score", Score);
}

std::shared_ptr<LeagueParticipantNamesDto> LeagueParticipantNamesDto::Parse(const std::string& text) {
  auto names = std::make_shared<LeagueParticipantNamesDto>();
  // A line ends at "\n", "\r" or "\r\n": the empty piece inside "\r\n" goes with the blank lines.
  for (std::size_t start = 0; start <= text.size();) {
    // Without a further line break, the end is that of the text, so an unterminated last line
    // still counts. "Ann\r\nBo" gives "Ann", an empty piece and "Bo". A name over the limit,
    // counted in bytes, is dropped whole and not cut.
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    if (end > start && end - start <= MaxNameBytes) names->Names.emplace_back(text, start, end - start);
    start = end + 1;
  }
  return names;
}
Task<std::vector<std::string>> LeagueParticipantNameGenerator::LoadShuffled(std::string url, int seed) {
  std::vector<std::string> names;
  if (url.empty()) co_return names;
  co_await job_->FetchData(url);
  if (job_->HasCachedData())
    if (const auto data = job_->LoadData()) names = data->Names;
  if (!names.empty()) Random(static_cast<std::uint32_t>(seed)).Shuffle(names);
  co_return names;
}

Task<> LeagueParticipantNameGenerator::GenerateRandom(std::string url, int seed, int count,
                                                      std::shared_ptr<std::vector<std::string>> output) {
  const std::vector<std::string> names = co_await LoadShuffled(std::move(url), seed);
  // Also keeps the modulo below from dividing by zero.
  if (names.empty()) co_return;
  // Fills `output` up to `count`, counting what it already holds. When names run out they repeat:
  // three names for five bots give 0, 1, 2, 0, 1.
  for (std::size_t i = 0; std::ssize(*output) < count; ++i) output->push_back(names[i % names.size()]);
}

Task<std::optional<std::string>> LeagueParticipantNameGenerator::GenerateRandom(std::string url, int seed) {
  const std::vector<std::string> names = co_await LoadShuffled(std::move(url), seed);
  co_return names.empty() ? std::nullopt : std::optional(names.front());
}

Task<> LeagueParticipantDataService::GenerateBotNames(int seed, int count,
                                                      std::shared_ptr<std::vector<std::string>> output) {
  const std::string url = config_->GetString(UrlKey);
  // Leaves `output` untouched, so the caller must check how many names came.
  if (url.empty()) return CompletedTask();
  return generator_->GenerateRandom(url, seed, count, std::move(output));
}

Task<std::optional<std::string>> LeagueParticipantDataService::GeneratePlayerName(int seed) {
  const std::string url = config_->GetString(UrlKey);
  if (url.empty()) return CompletedTask(std::optional<std::string>());
  return generator_->GenerateRandom(url, seed);
}

}  // namespace Kestrel::LeaderboardsModule
