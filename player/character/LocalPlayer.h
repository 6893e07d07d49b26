#pragma once
// A holder of the local character.
namespace Wobbly
{

class PlayerBase;

struct LocalPlayer
{
    PlayerBase* Player = nullptr;
};

} // namespace Wobbly
