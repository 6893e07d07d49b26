#pragma once
// What every item box shares: the hand-out to the touching characters (server only) and the roll of a
// box. A character that holds an item keeps it (the slot stores no negative id; its phone still shows
// the pick-up), every other one gets the rolled id, and the box is used up all the same.
#include "gear/core/GearPlayerInfo.h"

#include <cstdint>
#include <map>

namespace Engine
{
class SceneObject;
}

namespace Wobbly
{

class ItemBoxHandOut
{
public:
    enum class Roll
    {
        // The nearest box group above the box, else the item manager.
        GroupOrManager,
        // The item manager always.
        Manager,
        // One fixed id (`fixedId`).
        Fixed,
    };

    // Serves every touching character of `characters` in one step; writes a pick record per human when
    // `logPicks`. The number served.
    static int32_t HandOut(std::map<int32_t, GearPlayerInfo>& characters, Engine::SceneObject& box, Roll roll,
                           bool logPicks, int32_t fixedId = -1);
    // The id the box rolls for a character at z (-1 when nothing can be rolled).
    static int32_t RollFor(Engine::SceneObject& box, Roll roll, float z, int32_t fixedId);
    // Whether an object is an item box (flying boxes ride belts and borders as other objects do).
    static bool IsItemBox(const Engine::SceneObject& object);
};

} // namespace Wobbly
