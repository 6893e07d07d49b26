/*
 * Keeps a wall's collider off until a start event, then lets its own team through by ignoring
 * single collider pairs. OnCreated subscribes to the events and counts the wall, and Release
 * undoes both. The count is shared by all walls: the first one turns on the scene-wide layer
 * switch and the last one to go turns it off.
 */
#include "gear/modes/tank/TeamOnlyArea.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "match/common/GameEventAdapter.h"
#include "player/character/PlayerBase.h"
#include "player/walker/AdvancedWalkerController.h"

namespace Wobbly
{

TeamOnlyArea::~TeamOnlyArea()
{
    // Engine teardown frees components without their destruction hook.
    Release();
}

void TeamOnlyArea::Fields(Engine::FieldVisitor& f)
{
    f.Field("teamNumber", teamNumber);
}

void TeamOnlyArea::OnCreated()
{
    selfCollider = GetComponent<Engine::Collider>();
    if (Engine::Collider* collider = selfCollider.Get())
        collider->SetEnabled(false);
    // The flag lets a wall count once even if OnCreated runs again, as the zero tests below do for
    // the subscriptions.
    if (!counted)
    {
        counted = true;
        if (liveWalls++ == 0)
            Engine::Physics::IgnoreLayerCollision(kLayerA, kLayerB, true);
    }
    if (clientCountSubscription == 0)
        clientCountSubscription = GameEventAdapter::OnClientCount.Add([this] { AreaSetTrue(); });
    if (serverStartSubscription == 0)
        serverStartSubscription = GameEventAdapter::OnServerGameStart.Add([this] { AreaSetTrue(); });
}

void TeamOnlyArea::AreaSetTrue()
{
    if (Engine::Collider* collider = selfCollider.Get())
        collider->SetEnabled(true);
}

void TeamOnlyArea::OnContactEnter(const Engine::Contact& contact)
{
    Engine::Collider* wall = selfCollider.Get();
    Engine::Collider* other = contact.collider;
    if (wall == nullptr || other == nullptr || other->GetSceneObject() == nullptr)
        return;
    // The search goes up through the parents because the touching collider may sit on a child of
    // the character.
    PlayerBase* character = other->GetSceneObject()->GetComponentInParent<PlayerBase>();
    if (character == nullptr || character->GetComponent<AdvancedWalkerController>() == nullptr)
        return;
    if (character->GetGroupId() == teamNumber)
        Engine::Physics::IgnoreCollision(*other, *wall, true);
}

void TeamOnlyArea::OnDestroyed()
{
    Release();
}

// Can run twice, from OnDestroyed and then from the destructor: the ids are zeroed and `counted`
// is cleared, so the second run changes nothing. The handlers capture `this` and must be removed
// before the wall's memory goes.
void TeamOnlyArea::Release()
{
    if (clientCountSubscription != 0)
        GameEventAdapter::OnClientCount.Remove(clientCountSubscription);
    if (serverStartSubscription != 0)
        GameEventAdapter::OnServerGameStart.Remove(serverStartSubscription);
    clientCountSubscription = serverStartSubscription = 0;
    if (!counted)
        return;
    counted = false;
    if (--liveWalls == 0)
        Engine::Physics::IgnoreLayerCollision(kLayerA, kLayerB, false);
}

} // namespace Wobbly
