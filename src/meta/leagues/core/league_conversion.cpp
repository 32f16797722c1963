/*
 * Conversion runs from RemoteLeagueConverter::Construct into LeagueTierConverter::Convert, which
 * parses the settings payload, builds the bot groups and then reads the rewards. The bots take the
 * longest path: ConvertBotSets picks a set, GenerateBotsCurve turns it into points of place and
 * score, and BuildBotsCurve turns neighbouring points into groups. Odd input that can still be
 * used is logged and converted, while input that cannot be used leaves as std::invalid_argument.
 */
#include "meta/leagues/core/league_conversion.h"

#include "shared/services/logger.h"

namespace Kestrel::LeaderboardsModule {
namespace {

constexpr auto kLog = LogContext::Leaderboards;

template <class T>
T ReadPayload(const std::string& text, std::string_view what) {
  try {
    return ParseJson<T>(text);
  } catch (const JsonError& error) {
    // Damaged JSON reaches callers as the same exception type as a bad bot count or reward, with
    // `what` naming the payload that failed.
    throw std::invalid_argument(fmt::format("The leaderboard's {} do not read: {}", what, error.what()));
  }
}

// Single-precision clamps, so that the bounds are the floats nearest to them.
std::pair<double, double> ClampedRange(float first, float second, float min, float max) {
  // The two bounds may come swapped, so they are ordered before being clamped: 20 and 4 hours
  // within 0.5 to 16 give 4 to 16.
  const auto [low, high] = std::minmax(first, second);
  return {std::clamp(low, min, max), std::clamp(high, min, max)};
}

}  // namespace

// Entries left at game 0 and chance 0 are not filtered out, so the list has five items whatever
// the payload held.
std::vector<ColorProbability> LeaderboardSettingsPayloadModelExtensions::ToColorProbabilities(
    const LeaderboardSettingsPayloadModel& settings) {
  return {{settings.ColorProbabilityGameA, settings.ColorProbabilityValueA},
          {settings.ColorProbabilityGameB, settings.ColorProbabilityValueB},
          {settings.ColorProbabilityGameC, settings.ColorProbabilityValueC},
          {settings.ColorProbabilityGameD, settings.ColorProbabilityValueD},
          {settings.ColorProbabilityGameE, settings.ColorProbabilityValueE}};
}

// The keys are the payload's own spelling (`colour`, where the fields say `Color`), so a field can
// be renamed freely but a key cannot.
void LeaderboardSettingsPayloadModel::Members(JsonMembers& m) {
  m("leaderboard_colour", Color);
  m("colour_probability_game_a", ColorProbabilityGameA);
  m("colour_probability_game_b", ColorProbabilityGameB);
  m("colour_probability_game_c", ColorProbabilityGameC);
  m("colour_probability_game_d", ColorProbabilityGameD);
  m("colour_probability_game_e", ColorProbabilityGameE);
  m("colour_probability_value_a", ColorProbabilityValueA);
  m("colour_probability_value_b", ColorProbabilityValueB);
  m("colour_probability_value_c", ColorProbabilityValueC);
  m("colour_probability_value_d", ColorProbabilityValueD);
  m("colour_probability_value_e", ColorProbabilityValueE);
}

// The letter stands before `max_score` in the keys but last in the field names. GenerateBotsCurve
// pairs a place with the factor of the same letter, so a crossed mapping would bend the curve.
void BotsConfigModel::Members(JsonMembers& m) {
  m("bot_position_a", BotPositionA);
  m("bot_position_b", BotPositionB);
  m("bot_position_c", BotPositionC);
  m("bot_position_d", BotPositionD);
  m("bot_position_e", BotPositionE);
  m("bot_position_a_max_score", BotPositionMaxScoreA);
  m("bot_position_b_max_score", BotPositionMaxScoreB);
  m("bot_position_c_max_score", BotPositionMaxScoreC);
  m("bot_position_d_max_score", BotPositionMaxScoreD);
  m("bot_position_e_max_score", BotPositionMaxScoreE);
  m("bots_progression_curves_min", BotsProgressionCurvesMin);
  m("bots_progression_curves_max", BotsProgressionCurvesMax);
  m("bots_daily_playtime_min", BotsDailyPlaytimeMin);
  m("bots_daily_playtime_max", BotsDailyPlaytimeMax);
}

// The start hour has no setting and spans the whole day. Bounds of 0 and 0 are raised to the lower
// limit, which leaves a range of the single value 0.5 for the hours.
Bots::LeaguesBotParameters LeagueTierConverter::ToParameters(const BotsConfigModel& config) {
  const auto [playMin, playMax] = ClampedRange(config.BotsDailyPlaytimeMin, config.BotsDailyPlaytimeMax, 0.5f, 16.f);
  const auto [curveMin, curveMax] =
      ClampedRange(config.BotsProgressionCurvesMin, config.BotsProgressionCurvesMax, 0.3f, 0.7f);
  return {0, 24, playMin, playMax, curveMin, curveMax};
}

std::vector<std::pair<int, int>> LeagueTierConverter::GenerateBotsCurve(const LeaderboardBotModel& set,
                                                                        const std::optional<BotsConfigModel>& config,
                                                                        int topScore) {
  if (set.MinimumRange != 0)
    ZentrioLogger::LogError(
        "Bots config minimum range can't be different than 0, changes won't be applied, please recheck a config.",
        kLog);
  // One past the bot count, so that the gaps between the places add up to the number of bots: 49
  // bots give places 1 to 50.
  const int last = set.BotsNumber + 1;
  std::map<int, float> factors;
  if (config)
    for (const auto [place, maxScore] : {std::pair{config->BotPositionA, config->BotPositionMaxScoreA},
                                         {config->BotPositionB, config->BotPositionMaxScoreB},
                                         {config->BotPositionC, config->BotPositionMaxScoreC},
                                         {config->BotPositionD, config->BotPositionMaxScoreD},
                                         {config->BotPositionE, config->BotPositionMaxScoreE}}) {
      const float factor = std::clamp(maxScore, 0.f, 1.f);
      // When two letters name one place the higher factor wins, whatever their order: 0.4 and 0.6
      // at place 10 leave 0.6.
      auto [it, added] = factors.try_emplace(place, factor);
      if (!added) it->second = std::max(it->second, factor);
    }
  // The ends come after the configured points because try_emplace keeps an entry that exists, so a
  // configured factor at either end wins. Without both ends the groups could miss some of the
  // bots.
  factors.try_emplace(1, 1.f);
  factors.try_emplace(last, 0.f);
  std::vector<std::pair<int, int>> points;
  // The map yields distinct places in rising order, so every gap is positive. Places out of range
  // drop out here, including the 0 of an unset letter. Scores round up: 0.5 of 995 gives 498.
  for (const auto [place, factor] : factors)
    if (place >= 1 && place <= last)
      points.emplace_back(place, static_cast<int>(std::ceil(factor * static_cast<float>(topScore))));
  return points;
}

// Points (1, 1000), (10, 600) and (50, 0) give 9 bots from 600 to 1000 and 40 from 0 to 600. Fewer
// than two points give no groups.
std::vector<BotsMetadata> LeagueTierConverter::BuildBotsCurve(const std::vector<std::pair<int, int>>& points) {
  std::vector<BotsMetadata> groups;
  for (std::size_t i = 1; i < points.size(); ++i)
    groups.push_back({points[i].first - points[i - 1].first, points[i].second, points[i - 1].second});
  return groups;
}

BotGroups LeagueTierConverter::ConvertBotSets(const std::vector<LeaderboardBotModel>& sets) {
  if (sets.empty()) {
    ZentrioLogger::LogError("No bot sets were provided for leaderboards, please recheck a config.", kLog);
    return {};
  }
  if (sets.size() > 1)
    ZentrioLogger::LogError(
        fmt::format("Multiple ({}) bot sets were provided for leaderboards, please recheck a config.", sets.size()),
        kLog);
  const LeaderboardBotModel& set = sets.front();
  // Checked before any group is built, since both the basic group and the curve take their counts
  // from this number.
  if (set.BotsNumber < 0 || set.BotsNumber > ActiveLeagueData::MaxBots) {
    ZentrioLogger::LogError(
        fmt::format("A bot set of {} bots is out of range (0 to {}).", set.BotsNumber, ActiveLeagueData::MaxBots),
        kLog);
    throw std::invalid_argument("The leaderboard's bot count is out of range.");
  }
  const BotsMetadata basic{set.BotsNumber, set.MinimumRange, set.MaximumRange};
  // Without extended settings the bots still need habits: the widest ranges that the extended settings allow.
  const std::string& payload = set.ParametersSettingsModel.Payload.text;
  if (payload.empty() || payload == "{}") {
    ZentrioLogger::Log("Extended bot settings payload not available, using simple bot settings", kLog);
    return {{basic}, Bots::LeaguesBotParameters()};
  }
  // If the optional comes back empty, the habits keep their defaults and the curve has just its
  // two ends.
  const auto config = ReadPayload<std::optional<BotsConfigModel>>(payload, "bot settings");
  const Bots::LeaguesBotParameters parameters = config ? ToParameters(*config) : Bots::LeaguesBotParameters();
  const int top = set.MaximumRange;
  // The top score may drop by up to 2 percent: a top of 1000 gives a lowest of 980. For a top of
  // 10, 9.8 rounds back to 10, so nothing is drawn and the top stands.
  const int lowest = static_cast<int>(
      std::nearbyint((1 - static_cast<float>(LeagueTierMetadata::MaxRangeDeviation)) * static_cast<float>(top)));
  Random random(static_cast<std::uint32_t>(DateTime::Now().ticks));
  const int deviated = lowest < top ? random.Next(lowest, top + 1) : top;
  const auto points = GenerateBotsCurve(set, config, deviated);
  // Happens only for a set of 0 bots, where place 1 is also the last place.
  if (points.size() < 2) {
    ZentrioLogger::Log("Invalid bot inflection points config, using basic curve", kLog);
    return {{basic}, parameters};
  }
  return {BuildBotsCurve(points), parameters};
}

LeagueTierMetadata LeagueTierConverter::Convert(const LeaderboardModel& model) const {
  const auto settings =
      ReadPayload<LeaderboardSettingsPayloadModel>(model.ParametersSettingsModel.Payload.text, "settings");
  BotGroups bots = ConvertBotSets(model.Bots);
  std::vector<ChestRewardMetadata> rewards;
  // Only the first reward of a place is read, and one bad place fails the whole tier. An empty
  // list is accepted.
  for (const auto& ranked : model.RankedRewards) {
    // A null first reward reads as one with no payload: neither holds a chest.
    if (ranked.Rewards.empty() || ranked.Rewards.front().Payload.text.empty()) {
      ZentrioLogger::LogError("Leaderboard Convert Rewards issue - Config has no valid chest reward.", kLog);
      throw std::invalid_argument("Config has no valid chest reward.");
    }
    rewards.push_back({ReadPayload<Reward>(ranked.Rewards.front().Payload.text, "rewards"), ranked.Rank});
  }
  // The tier's id is fixed at 1, so a lookup of the base tier, id 0, finds it through
  // GetTierData's fallback to the first tier.
  return {{1},
          std::move(bots.groups),
          bots.parameters,
          settings.Color,
          std::move(rewards),
          LeaderboardSettingsPayloadModelExtensions::ToColorProbabilities(settings)};
}

RemoteLeagueMetadata RemoteLeagueConverter::Construct(BaseLiveOpsEventMetadata base,
                                                      const LeaderboardModel& model) const {
  return {std::move(base), {tiers_->Convert(model)}};
}

}  // namespace Kestrel::LeaderboardsModule
