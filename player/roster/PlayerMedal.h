#pragma once
// The medals one participant won in the levels of a battle. Only the battle server holds them: the
// profile's JSON text does not carry the record.
namespace Wobbly
{

class PlayerMedal
{
};

} // namespace Wobbly
