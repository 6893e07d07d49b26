#pragma once
// What the survive gear asks of the classes above it: the survive rule object (eliminations, the level-9
// flow), the item boxes the monster clears away, and the level-9 bots' notice of each stage's end point.
// Those classes implement the interfaces when they land; tests install doubles. Main thread only.
#include "engine/math/Vector3.h"
#include "gear/modes/SurviveFlowLinks.h"
#include "match/common/GameEventAdapter.h"

#include <cstdint>

namespace Wobbly
{

class CorvidGameFlowManager;
class PlayerBase;

// A one-use item box: the monster removes the whole box when it touches any part of it.
class ISurviveItemBox
{
public:
    virtual ~ISurviveItemBox() = default;
};

struct SurviveEvents
{
    // A stage was placed: its end point and false (the level-9 bots head for it).
    static inline GameEvent<Engine::Vector3, bool> OnOpenDoor{"NpcCharacterInputLevel9.OnOpenDoor"};
};

namespace SurviveFlow
{
CorvidGameFlowManager* RuleObject();
// The rule object's state, Init without one.
int32_t State();
bool IsGaming();
} // namespace SurviveFlow

} // namespace Wobbly
