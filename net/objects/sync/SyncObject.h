#pragma once
// A synchronised tick-engine component: its apply order, keyframe rate and ready state.
#include "net/objects/sync/NetComponent.h"

#include <functional>
#include <vector>

namespace Corvid::Network
{

enum class ReadyStateEnum : int32_t
{
    Unready = 0,
    Ready = 1,
    Disabled = 2,
};

class SyncObject : public NetComponent, public IApplyOrder, public ISerializationOptional
{
public:
    int32_t _applyOrder = ApplyOrderConstants::DEFAULT;
    int32_t keyframeRate = 1;
    bool useDeltas = true;
    bool _alwaysReady = true;
    bool serializeThis = true;
    // Set by the networked object.
    int32_t syncObjIndex = -1;
    std::vector<std::function<void(SyncObject&, ReadyStateEnum)>> onReadyCallbacks;

    int32_t ApplyOrder() const override { return _applyOrder; }
    virtual bool UseDeltas() const { return useDeltas; }
    virtual void SetUseDeltas(bool value) { useDeltas = value; }
    virtual bool IsKeyframe(int32_t frameId) const;
    virtual void ResetBuffers() {}
    virtual bool AlwaysReady() const { return _alwaysReady; }
    bool IncludeInSerialization() const override { return serializeThis; }
    virtual bool SkipWhenEmpty() const { return false; }
    void OnActivated() override {}

    ReadyStateEnum ReadyState() const { return _readyState; }
    // Tells the networked object and the listeners when the state changes.
    void SetReadyState(ReadyStateEnum state);

    // Whole network ticks in the given seconds, truncated.
    int32_t ConvertSecsToTicks(float seconds) const;

    void OnAuthorityChanged(bool isMine, bool controllerChanged) override;
    void OnPostDisable() override;

protected:
    // The frame count of the tick engine this component runs under (30 before it is linked).
    int32_t FrameCount() const;

    ReadyStateEnum _readyState = ReadyStateEnum::Unready;
};

} // namespace Corvid::Network
