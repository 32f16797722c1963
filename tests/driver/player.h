// The half of the driver that knows the game. It reads the game's state freely, but acts only through the Driver.
#pragma once

#include "tests/driver/bot.h"
#include "tests/driver/driver.h"

namespace Kestrel {

enum class Destination { Lobby, Classic, Journey, Awards, Puzzles, League };

// Plays and taps from wherever the game is, as a player would, until the lobby, a classic game, the current journey
// level, the awards screen, the puzzle screen or the league's leaderboard waits for the player. A saved game is
// continued. Throws when it gets nowhere.
void Reach(Driver& driver, Destination destination);
// First makes that level of the current journey current, as the developer options can, from the lobby.
void ReachJourneyLevel(Driver& driver, int level);

// Adds "mode", "score", "board", "layers", "bank", "journey", "goals" and "powerups".
void DescribeGame(Json& state);

// Whether a game is on, with a bank that waits for the player.
bool IsAwaitingMove();
// Where the pointer takes that bank shape so that its top-left corner is over that cell: from, and to.
std::pair<Vec2, Vec2> DragPath(int slot, int row, int col);
// Makes that move and waits for the board to settle. Throws if the game refuses it.
void Drag(Driver& driver, int slot, int row, int col);
// Waits for the player's turn and gives the bot's move; none when no shape fits or the game is not being played.
std::optional<Testing::BotMove> NextMove(Driver& driver);
// Gives the number of moves made. It stops when the game is won or lost.
int Play(Driver& driver, int moves);
// "won" once a journey level is won, "lost" once no shape fits, and else "going".
std::string Outcome();

}  // namespace Kestrel
