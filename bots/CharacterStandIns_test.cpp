// The bot character's constructor is declared by the character class but not yet defined in this
// branch. A weak stand-in lets the bot tests link; the character's own definition wins once it exists.
#include "player/character/Player_AI.h"

namespace Wobbly
{

__attribute__((weak)) Player_AI::Player_AI() {}

} // namespace Wobbly
