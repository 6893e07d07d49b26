/*
 * Keeps a bomb attached to its carrier and moves it to another character on touch. The creator's
 * Init sets the first carrier; after that, on the server, TriggerStay finds the touching character
 * and CharactorEnter decides on the hand-over. A hand-over updates the creator's static carrier
 * list, the owner number and the parent, locks the bomb again and tells the clients, which only
 * follow.
 */
#include "gear/modes/party/BombInLevel24.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "gear/core/FloorGearLinks.h"
#include "gear/modes/party/BombCreatorLevel24.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/room/wire/Value.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerManager.h"

#include <algorithm>

namespace Wobbly
{
namespace
{
constexpr const char* kUnlock = "GivenBombToOther";
}

// Sets the local pose again on each frame, so nothing that moves the bomb can shift it off its
// carrier for longer than a frame.
void BombInLevel24::OnFrame()
{
    Engine::Transform* own = GetTransform();
    own->SetLocalPosition(positionOffset);
    own->SetLocalRotation(Engine::Quaternion::Identity());
}

// The parent changes without keeping the world pose, since the local pose is set right after. A
// null carrier leaves the bomb without a parent.
void BombInLevel24::Ride(Engine::SceneObject* carrier)
{
    Engine::Transform* own = GetTransform();
    own->SetParent(carrier != nullptr ? carrier->GetTransform() : nullptr, false);
    own->SetLocalPosition(positionOffset);
    own->SetLocalRotation(Engine::Quaternion::Identity());
}

void BombInLevel24::Lock()
{
    canGiveToOther = false;
    // A pending unlock from an earlier lock would otherwise end the new one too soon.
    CancelInvoke(kUnlock);
    Invoke(kUnlock, canGiveTimer, [this] { GivenBombToOther(); });
}

void BombInLevel24::Init(int32_t playerNr, Engine::Vector3 offset)
{
    ownerNrId = playerNr;
    positionOffset = offset;
    PlayerManager* roster = PlayerManager::Instance();
    PlayerBase* carrier = roster != nullptr ? roster->GetPlayingPlayer(playerNr) : nullptr;
    Ride(carrier != nullptr ? carrier->GetSceneObject() : nullptr);
    Lock();
}

// Does not lock, because only the server decides on hand-overs.
void BombInLevel24::Init(int32_t playerNr, std::optional<int32_t> carrierViewId, Engine::Vector3 offset)
{
    ownerNrId = playerNr;
    positionOffset = offset;
    Corvid::Network::CorvidNetworkView* view =
        carrierViewId ? Corvid::Network::CorvidNetwork::GetNetworkView(*carrierViewId) : nullptr;
    Ride(view != nullptr ? view->GetSceneObject() : nullptr);
}

void BombInLevel24::TriggerStay(Engine::Collider& collider)
{
    if (!isServer())
        return;
    Engine::SceneObject* object = collider.GetSceneObject();
    PlayerBase* character = object != nullptr ? object->GetComponentInParent<PlayerBase>() : nullptr;
    if (character == nullptr || character->View() == nullptr)
        return;
    CharactorEnter(*character);
}

void BombInLevel24::CharactorEnter(PlayerBase& character)
{
    const int32_t nr = character.GetPlayerNr();
    std::vector<int32_t>& carriers = BombCreatorLevel24::bombCarriers;
    // A character that already carries a bomb is refused, so each number stays in the list once
    // and the number of carriers does not shrink.
    if (nr == ownerNrId || !canGiveToOther || !BombCreatorLevel24::LevelPlays() ||
        std::find(carriers.begin(), carriers.end(), nr) != carriers.end())
        return;
    // Has to run before ownerNrId changes, as it searches for the old number. The new carrier
    // takes the old one's place in the list.
    std::replace(carriers.begin(), carriers.end(), ownerNrId, nr);
    Engine::Log::Info("BombInLevel24: the bomb passed from player " + std::to_string(ownerNrId) +
                      " to player " + std::to_string(nr));
    ownerNrId = nr;
    Ride(character.GetSceneObject());
    Lock();
    FloorGear::ClientRpc(
        *this, "RpcTransmitBomb",
        Corvid::Network::Value(Corvid::Network::ObjectArray{{Corvid::Network::Value(character.ViewId())}}));
}

void BombInLevel24::RpcTransmitBomb(int32_t viewId)
{
    Corvid::Network::CorvidNetworkView* view = Corvid::Network::CorvidNetwork::GetNetworkView(viewId);
    // If the view is unknown, the old owner number stays, while Ride below detaches the bomb.
    if (PlayerBase* character = view != nullptr ? view->GetComponent<PlayerBase>() : nullptr)
        ownerNrId = character->GetPlayerNr();
    Ride(view != nullptr ? view->GetSceneObject() : nullptr);
}

void BombInLevel24::Fields(Engine::FieldVisitor& f)
{
    _CorvidGearBase::Fields(f);
    f.Field("canGiveTimer", canGiveTimer);
}

} // namespace Wobbly
