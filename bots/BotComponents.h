#pragma once
// Registers the bots' component types under the names that level scenes and the bot templates use.
namespace Wobbly
{

void RegisterBotComponents();

} // namespace Wobbly
