// The leagues' saved files, as a start reads them: the first byte picks the file, the rest is what it holds. Whatever
// that is, it gives the feature's record or none, a file that is no JSON is set aside, a league stands in order and
// takes a game's points, and the player's record takes them too.
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "fuzz/leagues.h"
#include "meta/leagues/core/league_lifecycle.h"
#include "meta/leagues/views/nag_animations.h"
#include "meta/leagues/views/profile_creation.h"

using namespace Kestrel;
using namespace Kestrel::LeaderboardsModule;

namespace {

// A game of the league, as one that ends banks it: its start is the one that the record names, if any.
constexpr int kCollected = 40;

void ReadLeague(const std::shared_ptr<ISavedValue<SavedLeagueWrapper>>& saved) {
  const SavedLeagueData league(saved);
  if (const auto active = league.Load()) {
    Fuzzing::Require(std::ssize(active->Bots) <= ActiveLeagueData::MaxBots);
    Fuzzing::RequireStandings(*active);
  }
  league.LoadCompletion();
}

void ReadPlayer(const std::shared_ptr<ISavedValue<LeaguePlayerData>>& saved) {
  LeaguesPlayerDataSaveManager player(saved);
  player.Name();
  // The game that the record banked, if it names one, so that a kill's second try takes nothing more.
  const std::int64_t named =
      saved->Value() && saved->Value()->BankedGame ? saved->Value()->BankedGame->GameStartedTimestamp : 0;
  const std::int64_t game = named != 0 ? named : 1;
  const int before = player.Score();
  const int added = player.AddGameScore(game, kCollected);
  Fuzzing::Require(added >= 0 && added <= kCollected && player.AddGameScore(game, kCollected) == 0);
  Fuzzing::Require(player.Score() >= before);
  player.AddScore(kCollected);
  player.TieScoreTo(7, 3);
}

void ReadAccumulation(const std::shared_ptr<ISavedValue<LeaguesAccumulationData>>& saved) {
  if (!saved->Value() || !saved->Value()->BankedGame) return;
  BankedGamePoints& banked = *saved->Value()->BankedGame;
  const std::int64_t game = banked.GameStartedTimestamp != 0 ? banked.GameStartedTimestamp : 1;
  const int taken = banked.Take(game, kCollected);
  Fuzzing::Require(taken >= 0 && taken <= kCollected && banked.Take(game, kCollected) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  if (size == 0) return 0;
  static constexpr std::string_view kKeys[] = {SavedLeagueWrapper::Key, LeaguePlayerData::Key,
                                               LeaguesAccumulationData::Key, LeaderboardNagData::Key,
                                               ProfileCreationFtueData::Key};
  const std::string_view key = kKeys[data[0] % std::size(kKeys)];
  const std::string_view text = Fuzzing::TextOf(data + 1, size - 1);
  const Files::Path folder = DataDirectory::Persistent() / "SimpleStorage";
  const Files::Path file = folder / fmt::format("{}.json", key);
  Files::CreateFolder(folder);
  Files::Write(file, text);
  std::optional<std::string> read;  // As the game reads it: without a byte-order mark, and as UTF-8.
  try {
    read = Files::ReadText(file);
  } catch (const FileError&) {
  }

  const OptimisedSavedValueFactory values;
  if (key == SavedLeagueWrapper::Key)
    ReadLeague(values.Create<SavedLeagueWrapper>(key));
  else if (key == LeaguePlayerData::Key)
    ReadPlayer(values.Create<LeaguePlayerData>(key));
  else if (key == LeaguesAccumulationData::Key)
    ReadAccumulation(values.Create<LeaguesAccumulationData>(key));
  else if (key == LeaderboardNagData::Key)
    values.Create<LeaderboardNagData>(key)->Value();
  else
    values.Create<ProfileCreationFtueData>(key)->Value();

  if (read && !read->empty() && !Json::TryParse(*read)) Fuzzing::Require(Files::Exists(file.string() + ".corrupt"));
  std::filesystem::remove_all(folder);
  return 0;
}
