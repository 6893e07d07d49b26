#pragma once
// Registers the thrown and placed items (bomb and blast area, boomerang, banana peel, magnet, sticky
// puddles, smoke, wind gust) and the flight trail recorder.
namespace Wobbly
{
void RegisterThrownItemComponents();
}
