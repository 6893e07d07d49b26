#include "net/objects/sync/SyncObject.h"

#include "net/objects/sync/NetMaster.h"
#include "net/objects/sync/NetObject.h"

namespace Corvid::Network
{

int32_t SyncObject::FrameCount() const
{
    if (netObj != nullptr && netObj->Master() != nullptr)
        return netObj->Master()->Settings().frameCount;
    return NetMaster::single != nullptr ? NetMaster::single->Settings().frameCount : 30;
}

bool SyncObject::IsKeyframe(int32_t frameId) const
{
    if (keyframeRate == 0)
        return false;
    return frameId % keyframeRate == 0 || frameId == FrameCount();
}

void SyncObject::SetReadyState(ReadyStateEnum state)
{
    if (state == _readyState)
        return;
    _readyState = state;
    if (netObj != nullptr)
        netObj->OnSyncObjReadyChange(*this, state);
    for (size_t i = 0; i < onReadyCallbacks.size(); ++i)
        onReadyCallbacks[i](*this, state);
}

int32_t SyncObject::ConvertSecsToTicks(float seconds) const
{
    const TickEngineSettings* settings =
        netObj != nullptr && netObj->Master() != nullptr ? &netObj->Master()->Settings() : nullptr;
    const float fixedDt = settings != nullptr ? settings->fixedDt : 0.02f;
    const int32_t every = settings != nullptr ? settings->sendEveryXTick : 3;
    return static_cast<int32_t>(seconds / (fixedDt * static_cast<float>(every)));
}

void SyncObject::OnAuthorityChanged(bool isMine, bool controllerChanged)
{
    NetComponent::OnAuthorityChanged(isMine, controllerChanged);
    if (!controllerChanged)
        return;
    if (!AlwaysReady() && _readyState == ReadyStateEnum::Unready)
        SetReadyState(IsActiveAndEnabled() ? ReadyStateEnum::Unready : ReadyStateEnum::Disabled);
    else
        SetReadyState(ReadyStateEnum::Ready);
}

void SyncObject::OnPostDisable()
{
    NetComponent::OnPostDisable();
    SetReadyState(ReadyStateEnum::Disabled);
}

} // namespace Corvid::Network
