/*
 * Keeps one shared sink pointer, which it does not own, and the helpers floor gear calls. A client
 * call passes the sink on its way to the adapter, while the medal and level lookups turn a missing
 * record, row or level into false or 0.
 */
#include "gear/core/FloorGearLinks.h"

#include "net/objects/adaptor/NetworkBehaviorAdapter.h"
#include "net/objects/facade/SceneManagerHelper.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerMedal.h"
#include "player/roster/PlayerWrapper.h"
#include "player/walker/WalkerHooks.h"

namespace Wobbly
{
namespace
{
IFloorCallSink* gSink = nullptr;
}

IFloorCallSink* IFloorCallSink::Current()
{
    return gSink;
}

void IFloorCallSink::SetCurrent(IFloorCallSink* sink)
{
    gSink = sink;
}

namespace FloorGear
{

void ClientRpc(Corvid::Network::NetworkBehaviorAdapter& gear, std::string_view method,
               const Corvid::Network::Value& arguments)
{
    // The sink is told before the call goes out, and just on the server, so calls made on a
    // client's copy leave no entry.
    if (gSink != nullptr && gear.isServer())
        gSink->Sent(gear, method, arguments);
    gear.ClientRpc(method, arguments);
}

bool AwardMedal(PlayerBase& character, uint32_t medalId)
{
    const std::shared_ptr<PlayerWrapper>& record = character.PlayerWrap();
    const std::shared_ptr<PlayerBasicInfo> profile = record ? record->BasicInfo() : nullptr;
    if (!profile)
        return false;
    return profile->Medals.AddMedal(medalId, Corvid::Network::SceneManagerHelper::ActiveSceneName());
}

int32_t MedalConfigValue(size_t index)
{
    const auto& rows = PlayerMedal::MedalConfigurations();
    // With 3 rows, index 2 reads the last one and index 3 gives 0.
    return index < rows.size() ? rows[index].Value() : 0;
}

int32_t LevelSceneId()
{
    const IWalkerLevel* level = IWalkerLevel::Current();
    return level != nullptr ? level->SceneId() : 0;
}

} // namespace FloorGear
} // namespace Wobbly
