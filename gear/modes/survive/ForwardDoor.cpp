/*
 * Holds the wall still until Init sets `_hasStarted`, then shifts it a little on each orientation
 * update. The server reaches Init from a routine that polls SurviveFlow, the client from the game
 * start event.
 */
#include "gear/modes/survive/ForwardDoor.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Transform.h"
#include "gear/modes/survive/SurviveLinks.h"
#include "match/common/GameEventAdapter.h"

namespace Wobbly
{

Level09_ForwardDoor::~Level09_ForwardDoor()
{
    if (_subscribed)
        GameEventAdapter::OnClientGameStart.Remove(_clientStart);
}

void Level09_ForwardDoor::InitGearServer()
{
    StartRoutine("WaitToStart", WaitToStart());
}

Engine::Routine Level09_ForwardDoor::WaitToStart()
{
    co_await Engine::WaitUntil([] { return SurviveFlow::IsGaming(); });
    Init();
}

void Level09_ForwardDoor::InitGearClient()
{
    if (_subscribed)
        return;
    // The handler keeps a Ref and checks it, so a wall already gone is skipped.
    Engine::Ref<Level09_ForwardDoor> self(this);
    _clientStart = GameEventAdapter::OnClientGameStart.Add(
        [self]
        {
            if (Level09_ForwardDoor* wall = self.Get())
                wall->Init();
        });
    _subscribed = true;
}

void Level09_ForwardDoor::UpdateGearOrientation(float deltaTime)
{
    if (!_hasStarted)
        return;
    Engine::Transform* own = GetTransform();
    // `direction` is not normalised, so its length scales the speed. With aSpeed 1 and bSpeed
    // 0.05, Speed() is 4, or 0.08 units in 0.02 s.
    own->SetPosition(own->Position() + direction * (Speed() * deltaTime));
}

void Level09_ForwardDoor::Fields(Engine::FieldVisitor& f)
{
    f.Field("aSpeed", aSpeed);
    f.Field("bSpeed", bSpeed);
    f.Field("direction", direction);
    CorvidGearBase::Fields(f);
}

} // namespace Wobbly
