// The live-operations server's list of current events, as the leagues read it, with the same text as the list of bot
// names: every league activity becomes a league or is refused, and each of its tiers deals bots that stand in order
// before, during and after the league.
#include "fuzz/leagues.h"
#include "meta/leagues/core/league_avatars.h"
#include "meta/leagues/core/league_conversion.h"
#include "meta/leagues/players/participant_names.h"

using namespace Kestrel;
using namespace Kestrel::LeaderboardsModule;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  const std::string text(Fuzzing::TextOf(data, size));
  const auto names = std::make_shared<Fuzzing::ListedNames>();
  names->names = LeagueParticipantNamesDto::Parse(text)->Names;
  for (const std::string& name : names->names)
    Fuzzing::Require(!name.empty() && name.find_first_of("\r\n") == std::string::npos);

  Corvane::LiveOps::EventsCurrentResponse answer;
  try {
    answer = ParseJson<Corvane::LiveOps::EventsCurrentResponse>(text);
  } catch (const JsonError&) {
    return 0;
  }
  Bots::LeaguesBotsDataFactory factory(names, std::make_shared<LeagueAvatarProvider>(std::vector<std::string>{"a"}));
  const RemoteLeagueConverter converter;
  for (const auto& event : answer.Events.value_or(std::vector<Corvane::LiveOps::EventModel>{}))
    for (const auto& activity : event.Activities()) {
      std::optional<RemoteLeagueMetadata> league;
      try {
        league = converter.Convert({event, activity});
      } catch (const std::invalid_argument&) {
        continue;
      } catch (const std::out_of_range&) {  // An unlock condition that the game does not know.
        continue;
      }
      for (int tier = 0; tier < league->TierCount(); ++tier) {
        const LeagueTierMetadata* metadata = league->GetTierData({tier});
        Fuzzing::Require(metadata && metadata->NumberOfBots() <= ActiveLeagueData::MaxBots);
        std::vector<Bots::LeagueBotIdentityParameters> bots;
        try {
          bots = factory.Create(metadata->Bots(), tier, metadata->BotParameters()).Result();
        } catch (const std::invalid_argument&) {
          continue;
        }
        Fuzzing::Require(names->names.empty() || std::ssize(bots) == metadata->NumberOfBots());
        Fuzzing::RequireStandings(ActiveLeagueData::FromTier({tier})
                                      .BeginsAt(league->StartAt)
                                      .EndsAt(league->EndAt)
                                      .WithBots(std::move(bots))
                                      .Create());
      }
    }
  return 0;
}
