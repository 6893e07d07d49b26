#pragma once
// Registers the battle messages, panels and widgets under the names templates and scenes use.
namespace Wobbly
{
void RegisterBattleHudComponents();
}
