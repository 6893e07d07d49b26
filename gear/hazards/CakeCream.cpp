/*
 * Turns a character's horizontal distance from a centre into a movement status and passes it on
 * only when it changes. OnActivated prepares the bands and subscribes to the game start, whose
 * handler sets _init and so switches OnFrame from the local player to the server's roster.
 * UpdateStatus measures in both phases, then applies the status here or sends it to the owner,
 * where PlayerConfigChanged checks it. The last status of each character is kept in
 * _playerConfigDic across both phases.
 */
#include "gear/hazards/CakeCream.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "framework/text/StringFormat.h"
#include "gear/hazards/HazardLog.h"
#include "match/common/GameEventAdapter.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "player/character/CharacterServices.h"
#include "player/character/PlayerBase.h"
#include "player/character/Player_AI.h"
#include "player/roster/PlayerManager.h"
#include "player/walker/AdvancedWalkerController.h"

#include <algorithm>

namespace Wobbly
{

namespace
{
// Accepts each number from Normal to Ghost, so a status added outside these two is refused until
// the bounds move with it.
bool IsDefinedStatus(int32_t status)
{
    return status >= static_cast<int32_t>(PlayerConfigStatus::Normal) &&
           status <= static_cast<int32_t>(PlayerConfigStatus::Ghost);
}
} // namespace

void CakeCream::OnActivated()
{
    NetworkBehaviorAdapter::OnActivated();
    InitAreaConfig();
    // Without the flag a second activation would add a second handler and overwrite the handle
    // needed to remove the first.
    if (!_subscribed)
    {
        // The event is process-wide: a handle, not this, so a cream that went without its hooks is skipped.
        _gameStartSubscription = GameEventAdapter::OnServerGameStart.Add(
            [self = Engine::Ref<CakeCream>(this)]
            {
                if (CakeCream* cream = self.Get())
                    cream->Init();
            });
        _subscribed = true;
    }
}

void CakeCream::OnDeactivated()
{
    if (_subscribed)
    {
        GameEventAdapter::OnServerGameStart.Remove(_gameStartSubscription);
        _subscribed = false;
    }
    NetworkBehaviorAdapter::OnDeactivated();
}

void CakeCream::OnDestroyed()
{
    // After a normal deactivation the flag is already clear and nothing happens; this covers an
    // object destroyed while still subscribed.
    if (_subscribed)
    {
        GameEventAdapter::OnServerGameStart.Remove(_gameStartSubscription);
        _subscribed = false;
    }
    NetworkBehaviorAdapter::OnDestroyed();
}

void CakeCream::InitAreaConfig()
{
    // BandOf takes the first band that is large enough, so the order must be ascending. Among
    // equal radii the level's order is kept and the first one wins. Sorting again after squaring
    // changes nothing for radii of zero or more.
    std::stable_sort(disConfigList.begin(), disConfigList.end(),
                     [](const CakeCreamData& a, const CakeCreamData& b) { return a.Dis < b.Dis; });
    // Squared once: a later enable must not square the squares again.
    if (_squared)
        return;
    for (CakeCreamData& band : disConfigList)
        band.Dis = band.Dis * band.Dis;
    _squared = true;
}

void CakeCream::Init()
{
    if (_init)
        return;
    _init = true;
}

const CakeCreamData* CakeCream::BandOf(float squaredDistance) const
{
    // Radii 3 and 5 are held as 9 and 25: a squared distance of 16 falls in the second band, and
    // so does exactly 9, since the comparison is strict. From 25 on there is no band.
    for (const CakeCreamData& band : disConfigList)
    {
        if (band.Dis > squaredDistance)
            return &band;
    }
    return nullptr;
}

void CakeCream::OnFrame()
{
    // The roster refills its one shared list on each call, so it is asked again every frame.
    if (_init && isServer())
    {
        if (PlayerManager* roster = PlayerManager::Instance())
        {
            for (PlayerBase* character : roster->PlayingPlayerList())
                UpdateStatus(character);
        }
    }
    // Once _init is set, a peer that is not the server does nothing in this method.
    if (!_init)
    {
        if (ICharacterMatch* match = ICharacterMatch::Current())
            UpdateStatus(match->LocalPlayer());
    }
}

void CakeCream::UpdateStatus(PlayerBase* character)
{
    if (character == nullptr || !character->PlayerWrap())
        return;
    AdvancedWalkerController* walker = character->GetController() != nullptr
                                           ? character->GetController()
                                           : character->GetComponent<AdvancedWalkerController>();
    if (walker == nullptr)
        return;
    const Engine::Transform* centre = _center.Get() != nullptr ? _center.Get() : GetTransform();
    const Engine::Vector3 c = centre->Position();
    const Engine::Vector3 p = character->GetTransform()->Position();
    // Only x and z count, so a character jumping above the cream keeps the band it is over.
    const float dx = p.x - c.x;
    const float dz = p.z - c.z;
    const CakeCreamData* band = BandOf(dx * dx + dz * dz);
    // Outside every band nothing is sent and the remembered status stays, so stepping back into
    // the same band counts as no change.
    if (band == nullptr)
        return;
    _tempData = *band;
    const int32_t key = character->GetSceneObject()->GetInstanceId();
    // Without this comparison every character would cause a message on every frame.
    auto it = _playerConfigDic.find(key);
    if (it != _playerConfigDic.end() && it->second == band->Status)
        return;
    _playerConfigDic[key] = band->Status;
    HazardLog::Acted("CakeCream", *this,
                     FrameWork::Format("gives status {0} to", static_cast<int32_t>(band->Status)),
                     character->GetSceneObject());
    // A bot is driven by the server, and before the start the character is this peer's own player,
    // so in both cases the walker to change is the local one.
    const bool bot = character->GetComponent<Player_AI>() != nullptr;
    if (bot || !_init)
    {
        // The walker keeps one status routine: restarting it drops the status still waiting for landing.
        walker->StartApplyPlayerConfigStatus(band->Status);
        return;
    }
    Corvid::Network::CorvidNetworkView* view = character->GetComponent<Corvid::Network::CorvidNetworkView>();
    if (view == nullptr)
        return;
    // The view id comes first and the status second, as a plain integer, in the order
    // PlayerConfigChanged takes them.
    TargetRpc("PlayerConfigChanged", view->Controller(),
              Corvid::Network::Value(Corvid::Network::ObjectArray{
                  {Corvid::Network::Value(view->ViewID()),
                   Corvid::Network::Value(static_cast<int32_t>(band->Status))}}));
}

void CakeCream::PlayerConfigChanged(int32_t viewId, int32_t status)
{
    // The number is checked before it is cast to the enum further down, so the walker is not
    // handed a value outside its statuses.
    if (!IsDefinedStatus(status))
    {
        ++refusedStatuses;
        Engine::Log::Warning("cake cream: undefined status " + std::to_string(status) + " ignored");
        return;
    }
    Corvid::Network::CorvidNetworkView* view = Corvid::Network::CorvidNetwork::GetNetworkView(viewId);
    if (view == nullptr)
        return;
    // The server sends a player's status to that player's phone only; any other view is not ours to set.
    if (!view->IsMine())
    {
        ++refusedStatuses;
        Engine::Log::Warning("cake cream: status for view " + std::to_string(viewId) +
                             " that is not this phone's");
        return;
    }
    if (AdvancedWalkerController* walker = view->GetComponent<AdvancedWalkerController>())
        walker->StartApplyPlayerConfigStatus(static_cast<PlayerConfigStatus>(status));
}

void CakeCream::Fields(Engine::FieldVisitor& f)
{
    f.Field("disConfigList", disConfigList);
    f.Field("_center", _center);
}

} // namespace Wobbly
