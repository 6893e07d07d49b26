#pragma once
// The result table a battle server writes into its process log when a level ends: a header line
// "level result: scene <id> <scene name> level <number in the battle>", then one line per participant in
// rank order (the winners in the order they qualified, then the losers as the level ranked them):
//
//   "  <rank> <name> <human|bot> <finish time in seconds with two decimals, or -> <grade> <won|lost|left>
//    <in|eliminated, or - outside an elimination>"
//
// and in a group competition one line per team: "  team <id> <name> members <n> level score <n> total <n>".
//
// The finish time is the game-clock time of the arrival (races); a participant that left or never
// arrived has "-". The grade is the level's appraisal as shown to players ("S+" for SS), "-" without
// one. Blanks inside a name become "_", so the columns stay separable.
#include <string>

namespace Wobbly
{

class GameFlowController;

// The table of the controller's current level, lines joined with "\n" (no final newline).
std::string LevelResultTable(const GameFlowController& controller);

// The battle's end: "final standings: <n> levels", then one line per participant (an elimination: the
// last winners, then the eliminated from the last to the first, "  <rank> <name> <human|bot> <winner|in|
// eliminated in level <n>>"; a relax battle: "  <rank> <name> <human|bot> <won|lost>") or per team (a
// group competition, by team score: "  <rank> team <id> <name> score <n> members <n>").
std::string FinalStandingsTable(const GameFlowController& controller);

} // namespace Wobbly
