#pragma once
// The bot inputs of the bumper, capture and hunt modes: registers their component types and the bot
// set-up's choice of them by the level's bot mode (Bumpper, Occupy, Hunt).
namespace Wobbly
{

void RegisterModeInputs();

} // namespace Wobbly
