#pragma once
// Cake cream: rings of horizontal distance around a centre, each with a movement status. Before the
// game starts every peer handles its own local player; from the server's game start the server decides
// for every playing character, applying the status itself to bots and sending it to a human's own phone
// only ("PlayerConfigChanged", server to one client). A phone ignores a status value that is not defined.
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "player/walker/PlayerConfigData.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Engine
{
class FieldVisitor;
class Transform;
} // namespace Engine

namespace Wobbly
{

class AdvancedWalkerController;
class PlayerBase;

struct CakeCreamData
{
    PlayerConfigStatus Status = PlayerConfigStatus::Normal;
    // The band's outer radius; held squared once the cream is enabled.
    float Dis = 0.0f;

    void Fields(Engine::FieldVisitor& f)
    {
        f.Field("Status", Status);
        f.Field("Dis", Dis);
    }
};

class CakeCream : public Corvid::Network::NetworkBehaviorAdapter
{
public:
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void OnFrame() override;

    // Sorts the bands by radius and squares the radii, once for the cream's life.
    void InitAreaConfig();
    // The server's game start: from now on the server decides for the roster's playing characters.
    void Init();
    void UpdateStatus(PlayerBase* character);
    // The band a squared horizontal distance falls in, or none outside every band.
    const CakeCreamData* BandOf(float squaredDistance) const;
    // Target call on the character's owning phone.
    void PlayerConfigChanged(int32_t viewId, int32_t status);

    void Fields(Engine::FieldVisitor& f);

    std::vector<CakeCreamData> disConfigList;               // level data
    Engine::Ref<Engine::Transform> _center;                 // level data; own transform when unset
    std::map<int32_t, PlayerConfigStatus> _playerConfigDic; // by the character object's instance id
    bool _init = false;
    CakeCreamData _tempData;
    // Statuses refused by the phone's handler (undefined values, views that are not its own).
    uint64_t refusedStatuses = 0;

    CORVID_RPC_CLASS(CakeCream, NetworkBehaviorAdapter, CORVID_RPC_TARGET_ONLY(PlayerConfigChanged))

private:
    bool _squared = false;
    uint64_t _gameStartSubscription = 0;
    bool _subscribed = false;
};

} // namespace Wobbly
