// The character skeleton this branch builds on declares the bot character's constructor without
// defining it yet. A weak stand-in lets the gear tests make bots; the character library's own
// definition, once it has one, takes its place at link time.
#include "player/character/Player_AI.h"

namespace Wobbly
{

[[gnu::weak]] Player_AI::Player_AI() = default;

} // namespace Wobbly
