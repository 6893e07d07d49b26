/*
 * On the server, gives each character of the playing list a networked companion, spawned at its
 * position and tied to it by view id, and then hands over to the goal race's own intro.
 */
#include "modes/race/CorvidGameFlowManager_WoodenMan.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "gear/modes/RedLightParts.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"

namespace Wobbly
{

void CorvidGameFlowManager_WoodenMan::DoCameraAnimation()
{
    PlayerManager* roster = Roster();
    // An empty template name leaves the race without companions, but the intro still plays.
    if (isServer() && roster != nullptr && !UFOTemplate.empty())
    {
        const std::vector<PlayerBase*> racing = roster->PlayingPlayerList();
        for (PlayerBase* character : racing)
        {
            Engine::SceneObject* companion = Corvid::Network::CorvidNetwork::Instantiate(
                UFOTemplate, character->GetTransform()->Position(), Engine::Quaternion::Identity());
            // A companion without its component is made but not bound.
            if (IUFOCompanion* ufo =
                    companion != nullptr ? companion->GetComponent<IUFOCompanion>() : nullptr)
                ufo->Init(character->ViewId());
        }
    }
    // Stands outside the server check, so clients run the base intro too, as does a server that
    // has no roster or template.
    CorvidGameFlowManager_Goal::DoCameraAnimation();
}

void CorvidGameFlowManager_WoodenMan::Fields(Engine::FieldVisitor& f)
{
    CorvidGameFlowManager_Goal::Fields(f);
    f.Field("UFOTemplate", UFOTemplate);
}

} // namespace Wobbly
