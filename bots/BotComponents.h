#pragma once
// Registers the bots' component types under the names that level scenes and the bot templates use, and
// installs the bot character's rules (`IBotCharacterRules`).
namespace Wobbly
{

void RegisterBotComponents();

} // namespace Wobbly
