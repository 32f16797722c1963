// The names of a league's participants: bot names and a suggested player name, drawn from a downloaded list of names
// (one a line) that is shuffled with the league's seed, so that one seed always gives the same names.
#pragma once

#include "kit/core/remote_config.h"
#include "shared/content/config_load_job.h"

namespace Kestrel::LeaderboardsModule {

struct LeagueParticipantData {
  std::string Name;
  int AvatarIndex = 0, AvatarSelectionOffset = 0, Score = 0;

  bool operator==(const LeagueParticipantData&) const = default;
  void Members(JsonMembers& m);
};

// By score: lowest first when ascending, else highest first.
struct LeagueParticipantDataComparer {
  bool shouldComparisonResultInAscendingOrder = false;

  bool operator()(const LeagueParticipantData& x, const LeagueParticipantData& y) const {
    return shouldComparisonResultInAscendingOrder ? x.Score < y.Score : y.Score < x.Score;
  }
};

struct LeagueParticipantNamesDto {
  static constexpr std::string_view FileKey = "participant_names";

  std::vector<std::string> Names;

  // A longer line is no name: every bot of a league would store it.
  static constexpr std::size_t MaxNameBytes = 64;

  // One name a line, the lines ending at "\n", "\r" or "\r\n"; empty lines and longer ones are dropped, a line of
  // blanks is kept.
  static std::shared_ptr<LeagueParticipantNamesDto> Parse(const std::string& text);
};

struct ILeagueParticipantNameGenerator {
  virtual ~ILeagueParticipantNameGenerator() = default;
  // Appends names, the shuffled list over and over, until the buffer holds `count`.
  virtual Task<> GenerateRandom(std::string url, int seed, int count,
                                std::shared_ptr<std::vector<std::string>> output) = 0;
  virtual Task<std::optional<std::string>> GenerateRandom(std::string url, int seed) = 0;
};

class LeagueParticipantNameGenerator final : public ILeagueParticipantNameGenerator {
 public:
  explicit LeagueParticipantNameGenerator(std::shared_ptr<IConfigLoadJob<LeagueParticipantNamesDto>> job)
      : job_(std::move(job)) {}

  Task<> GenerateRandom(std::string url, int seed, int count,
                        std::shared_ptr<std::vector<std::string>> output) override;
  Task<std::optional<std::string>> GenerateRandom(std::string url, int seed) override;

 private:
  Task<std::vector<std::string>> LoadShuffled(std::string url, int seed);

  std::shared_ptr<IConfigLoadJob<LeagueParticipantNamesDto>> job_;
};

struct ILeagueParticipantDataService {
  virtual ~ILeagueParticipantDataService() = default;
  virtual Task<> GenerateBotNames(int seed, int count, std::shared_ptr<std::vector<std::string>> output) = 0;
  virtual Task<std::optional<std::string>> GeneratePlayerName(int seed) = 0;
};

class LeagueParticipantDataService final : public ILeagueParticipantDataService {
 public:
  static constexpr std::string_view UrlKey = "configs/bot_names_csv_url_key/url";

  LeagueParticipantDataService(std::shared_ptr<Corvane::IRemoteConfig> config,
                               std::shared_ptr<ILeagueParticipantNameGenerator> generator)
      : config_(std::move(config)), generator_(std::move(generator)) {}

  // No names without an address.
  Task<> GenerateBotNames(int seed, int count, std::shared_ptr<std::vector<std::string>> output) override;
  Task<std::optional<std::string>> GeneratePlayerName(int seed) override;

 private:
  std::shared_ptr<Corvane::IRemoteConfig> config_;
  std::shared_ptr<ILeagueParticipantNameGenerator> generator_;
};

}  // namespace Kestrel::LeaderboardsModule
