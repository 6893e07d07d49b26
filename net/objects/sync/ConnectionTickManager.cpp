#include "net/objects/sync/ConnectionTickManager.h"

#include "engine/time/Time.h"
#include "net/objects/sync/NetMsgSends.h"

#include <algorithm>

namespace Corvid::Network
{

ConnectionTickManager::ConnectionTickManager(const TickEngineSettings& settings, NetMsgSends* sends)
    : settings(settings), sends(sends)
{
    connections.reserve(64);
    perConnOffsets.reserve(64);
}

void ConnectionTickManager::RegisterNewConnection(int32_t actorNumber)
{
    connections.push_back(actorNumber);
    if (sends != nullptr)
        sends->AddNewPlayer(actorNumber);
    needToSendInitialForNewConn = true;
}

void ConnectionTickManager::OnPlayerEnteredRoom(int32_t actorNumber, bool isLocal)
{
    if (isLocal)
        return;
    if (std::find(connections.begin(), connections.end(), actorNumber) == connections.end())
    {
        perConnOffsets[actorNumber].reset();
        RegisterNewConnection(actorNumber);
    }
    else
    {
        perConnOffsets[actorNumber].reset();
    }
}

void ConnectionTickManager::OnPlayerLeftRoom(int32_t actorNumber)
{
    perConnOffsets.erase(actorNumber);
    connections.erase(std::remove(connections.begin(), connections.end(), actorNumber), connections.end());
}

int32_t ConnectionTickManager::LogIncomingFrame(int32_t actorNumber, int32_t originFrameId)
{
    int32_t arrival = 0;
    LogIncomingFrame(actorNumber, originFrameId, arrival);
    return arrival;
}

ConnectionTickOffsets& ConnectionTickManager::LogIncomingFrame(int32_t actorNumber, int32_t originFrameId,
                                                               int32_t& arrival)
{
    const int32_t F = settings.frameCount;
    std::unique_ptr<ConnectionTickOffsets>& entry = perConnOffsets[actorNumber];
    if (entry == nullptr)
    {
        entry = std::make_unique<ConnectionTickOffsets>(actorNumber, F);
        entry->Initialize(originFrameId, currentFrameId, settings.targetBufferSize);
        if (std::find(connections.begin(), connections.end(), actorNumber) == connections.end())
            RegisterNewConnection(actorNumber);
    }
    ConnectionTickOffsets& offsets = *entry;
    const int32_t local = offsets.ConvertFrameOriginToLocal(originFrameId);
    offsets.frameArriveTime[static_cast<size_t>(originFrameId)] = Engine::Time::TimeSinceStart();
    int32_t d = currentFrameId - local;
    if (d != 0)
    {
        if (d < -settings.halfFrameCount)
            d += F;
        else if (d >= settings.halfFrameCount)
            d -= F;
    }
    arrival = d;
    offsets.frameArrivedTooLate |= d > 0;
    offsets.validFrameMask.Set(originFrameId, true);
    return offsets;
}

void ConnectionTickManager::PreSnapshot(int32_t frameId)
{
    currentFrameId = frameId;
    const float now = Engine::Time::TimeSinceStart();
    for (const int32_t actor : connections)
    {
        ConnectionTickOffsets* offsets = GetOffsets(actor);
        if (offsets == nullptr)
            continue;
        const int32_t origin = offsets->ConvertFrameLocalToOrigin(frameId);
        const auto o = static_cast<size_t>(origin);
        offsets->frameTimeBeforeConsumption[o] =
            offsets->validFrameMask.Get(origin) ? now - offsets->frameArriveTime[o] : -1.0f;
        SnapshotAdvance(*offsets, origin);
    }
}

void ConnectionTickManager::SnapshotAdvance(ConnectionTickOffsets& o, int32_t origin) const
{
    const int32_t valid = o.validFrameMask.CountValidRange(origin, settings.quaterFrameCount);
    int32_t& tooSmall = o.numOfSequentialFramesWithTooSmallBuffer;
    int32_t& tooLarge = o.numOfSequentialFramesWithTooLargeBuffer;
    if (!o.hadInitialSnapshot && valid == 0)
    {
        o.advanceCount = 0;
        return;
    }
    if (!o.hadInitialSnapshot && valid > settings.targetBufferSize)
    {
        o.advanceCount = valid - settings.targetBufferSize;
        return;
    }
    if (o.hadInitialSnapshot && valid == 0)
    {
        tooLarge = 0;
        if (o.frameArrivedTooLate)
        {
            tooSmall = 0;
            o.advanceCount = 0;
        }
        else
        {
            o.advanceCount = 1;
        }
    }
    else if (valid < settings.minBufferSize)
    {
        tooSmall += o.frameArrivedTooLate ? 2 : 1;
        tooLarge = 0;
        o.advanceCount = tooSmall >= settings.ticksBeforeGrow ? 0 : 1;
    }
    else if (valid <= settings.maxBufferSize)
    {
        o.advanceCount = 1;
        tooSmall = o.frameArrivedTooLate ? 1 : 0;
        tooLarge = 0;
    }
    else
    {
        tooSmall = 0;
        if (tooLarge <= settings.ticksBeforeShrink)
        {
            o.advanceCount = 1;
            ++tooLarge;
        }
        else
        {
            tooLarge = 0;
            o.advanceCount = valid + 1 - settings.targetBufferSize;
        }
    }
    o.frameArrivedTooLate = false;
}

void ConnectionTickManager::PostSnapshot(int32_t frameId)
{
    const int32_t F = settings.frameCount;
    const int32_t Q = settings.quaterFrameCount;
    for (const int32_t actor : connections)
    {
        ConnectionTickOffsets* o = GetOffsets(actor);
        if (o == nullptr)
            continue;
        const int32_t origin = o->ConvertFrameLocalToOrigin(frameId);
        int32_t retireFrom = origin - Q;
        if (retireFrom < 0)
            retireFrom += F;
        o->validFrameMask.ClearBitsBefore(retireFrom, Q);
        if (o->advanceCount > 0)
            o->hadInitialSnapshot = true;
        if (o->advanceCount != 1)
        {
            o->localToOriginFrame += o->advanceCount - 1;
            if (o->localToOriginFrame >= F)
                o->localToOriginFrame -= F;
            else if (o->localToOriginFrame < 0)
                o->localToOriginFrame += F;
            o->originToLocalFrame = F - o->localToOriginFrame;
            if (o->originToLocalFrame < 0)
                o->originToLocalFrame += F;
        }
    }
}

const ConnectionTickOffsets* ConnectionTickManager::GetOffsets(int32_t actorNumber) const
{
    const auto found = perConnOffsets.find(actorNumber);
    return found == perConnOffsets.end() ? nullptr : found->second.get();
}

ConnectionTickOffsets* ConnectionTickManager::GetOffsets(int32_t actorNumber)
{
    const auto found = perConnOffsets.find(actorNumber);
    return found == perConnOffsets.end() ? nullptr : found->second.get();
}

} // namespace Corvid::Network
