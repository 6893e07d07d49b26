#pragma once
// Helpers shared by FloorManagerLevel25's source files; nothing outside them includes this.

namespace Wobbly
{
class ITerritoryBotInput;
class PlayerBase;
} // namespace Wobbly

namespace Wobbly::FloorManagerLevel25Internal
{

ITerritoryBotInput* BotInputOf(PlayerBase& character);

} // namespace Wobbly::FloorManagerLevel25Internal
