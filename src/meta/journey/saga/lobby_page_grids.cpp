/*
 * Lays out the lobby's pages for a saga of a given length. Each grid is a text of rows, Page turns
 * it into a flat list of cells, and the query chooses which pages, in which order, make up a level
 * count.
 */
#include "meta/journey/saga/lobby_page_grids.h"

#include "shared/services/logger.h"

namespace Kestrel {
namespace {

// Ten rows of ten cells, the top row first; 1 marks a cell of the page's path.
constexpr std::string_view G20 =
    "0000000000 0011001100 0100110010 0100000010 0100000010 0010000100 0010000100 0001001000 0000110000 0000000000";
constexpr std::string_view G32 =
    "0000000000 0000000000 1101001011 1101111011 0011111100 0101111010 1100110011 0000000000 0000000000 0000000000";
constexpr std::string_view G40 =
    "0000000000 0000000000 0000000000 0000000000 0000000000 0000000000 1111111111 1111111111 1111111111 1111111111";
constexpr std::string_view G24 =
    "0000000000 0000000000 0011110000 0011001000 0011001000 0011110000 0011001000 0011001000 0011110000 0000000000";
constexpr std::string_view G26 =
    "0000000000 0000000000 0111111110 0100000010 0111001110 0001001000 0001001000 0001001000 0001111000 0000000000";
constexpr std::string_view G50a =
    "0011111100 0110110110 0110110110 0110110110 0011111100 0001111000 0100110010 0110110110 0011111100 0000000000";
// The path cells of a page of 50 levels need not be 50: the lobby shares its levels among them by ratio.
constexpr std::string_view G50b =
    "0010110100 0100110010 0101111010 0011001110 0111111110 0110110110 0110000110 0110000110 1010000101 1001111001";
constexpr std::string_view G50c =
    "0001111000 0001001000 0001001000 0111111110 1001111001 1001111001 1001111001 1011111101 1111001111 0001001000";
constexpr std::string_view G50d =
    "0110000110 0111111110 0100110010 1000000001 0101001010 1000000001 0100110010 1010000101 0011111100 1111111111";
constexpr std::string_view G50e =
    "0000000000 0101001010 0111111110 0111111110 0011111100 0011111100 0011001100 0011001100 0010000100 0111111110";

// The level count is taken as given and not checked against the path: G20 marks 20 cells for 20
// levels, but G50b marks 51 for 50. Spaces only part the rows, so a row of the wrong length would
// shift every cell after it.
LobbyPaginationGridDataModel Page(int levelCount, std::string_view rows) {
  LobbyPaginationGridDataModel page{.levelCount = levelCount};
  for (const char cell : rows)
    if (cell != ' ') page.grid.push_back(cell - '0');
  return page;
}

}  // namespace

// In each handled case the pages' level counts add up to the argument: 100 is 24 + 26 + 50, and
// 250 is five pages of 50. A new case must keep that sum. Counts below 1 give null without a log
// entry.
std::optional<std::vector<LobbyPaginationGridDataModel>> CreateLobbyPaginationFromLevelsQry::Execute(int levelCount) {
  if (levelCount < 1) return std::nullopt;
  switch (levelCount) {
    case 20: return std::vector{Page(20, G20)};
    case 32: return std::vector{Page(32, G32)};
    case 40: return std::vector{Page(40, G40)};
    case 100: return std::vector{Page(24, G24), Page(26, G26), Page(50, G50a)};
    case 250: return std::vector{Page(50, G50b), Page(50, G50c), Page(50, G50d), Page(50, G50e), Page(50, G50a)};
    default:
      // Any other count, such as 60, is logged and gets a single page of 50, not null.
      ZentrioLogger::LogError(fmt::format("NOT IMPLEMENTED YET!!!! -> levelCount: {}", levelCount));
      return std::vector{Page(50, G50b)};
  }
}

}  // namespace Kestrel
