#pragma once
// The operations through which components and objects take part in the tick engine: the lists of
// NetMasterCallbacks and the per-object lists of NetObject. Each interface is one operation.
#include "net/objects/sync/FastBitMask128.h"
#include "net/objects/sync/SerializationFlags.h"

#include <cstdint>
#include <span>

namespace Corvid::Network
{

class NetObject;

// --- tick-loop lists (NetMasterCallbacks) ---
class IOnPreFrame
{
public:
    virtual ~IOnPreFrame() = default;
    virtual void OnPreFrame() = 0;
};
class IOnPostFrame
{
public:
    virtual ~IOnPostFrame() = default;
    virtual void OnPostFrame() = 0;
};
class IOnPreLateFrame
{
public:
    virtual ~IOnPreLateFrame() = default;
    virtual void OnPreLateFrame() = 0;
};
class IOnPostLateFrame
{
public:
    virtual ~IOnPostLateFrame() = default;
    virtual void OnPostLateFrame() = 0;
};
class IOnIncrementFrame
{
public:
    virtual ~IOnIncrementFrame() = default;
    virtual void OnIncrementFrame(int32_t newFrameId, int32_t newSubFrameId, int32_t previousFrameId,
                                  int32_t previousSubFrameId) = 0;
};
class IOnPreSimulate
{
public:
    virtual ~IOnPreSimulate() = default;
    virtual void OnPreSimulate(int32_t frameId, int32_t subFrameId) = 0;
};
class IOnPostSimulate
{
public:
    virtual ~IOnPostSimulate() = default;
    virtual void OnPostSimulate(int32_t frameId, int32_t subFrameId, bool isNetTick) = 0;
};
class IOnTickSnapshot
{
public:
    virtual ~IOnTickSnapshot() = default;
    virtual void OnSnapshot(int32_t frameId) = 0;
};
// On the tick list: (previous frame id, current frame id, t); on an object's components: (snapshot
// frame id, target frame id, t); true when the component interpolated.
class IOnInterpolate
{
public:
    virtual ~IOnInterpolate() = default;
    virtual bool OnInterpolate(int32_t snapFrameId, int32_t targFrameId, float t) = 0;
};
class IOnPreQuit
{
public:
    virtual ~IOnPreQuit() = default;
    virtual void OnPreQuit() = 0;
};
class IOnCorrection
{
public:
    virtual ~IOnCorrection() = default;
    virtual void OnCorrectionStart() = 0;
    virtual void OnCorrectionEnd() = 0;
};
class IOnTickPreSerialization
{
public:
    virtual ~IOnTickPreSerialization() = default;
    virtual void OnPreSerializeTick(int32_t frameId) = 0;
};

// The command scheduler's part in the tick loop; it sits on the tick engine's object.
class ICommandScheduler
{
public:
    virtual ~ICommandScheduler() = default;
    virtual void OnPreSimulate(int32_t frameId, int32_t subFrameId) = 0;
    virtual void OnPostSimulate() = 0;
};

// --- per-object lists (NetObject) ---
// The tick engine's creation hook (the engine's own OnCreated has the same signature).
class IOnCreated
{
public:
    virtual ~IOnCreated() = default;
    virtual void OnNetCreated() = 0;
};
class IOnNetBegin
{
public:
    virtual ~IOnNetBegin() = default;
    virtual void OnNetBegin() = 0;
};
class IOnPostEnable
{
public:
    virtual ~IOnPostEnable() = default;
    virtual void OnPostEnable() = 0;
};
class IOnPostDisable
{
public:
    virtual ~IOnPostDisable() = default;
    virtual void OnPostDisable() = 0;
};
class IOnAuthorityChanged
{
public:
    virtual ~IOnAuthorityChanged() = default;
    virtual void OnAuthorityChanged(bool isMine, bool controllerChanged) = 0;
};
class IOnNetSerialize
{
public:
    virtual ~IOnNetSerialize() = default;
    virtual SerializationFlags OnNetSerialize(int32_t frameId, std::span<uint8_t> buffer,
                                              int32_t& bitposition, SerializationFlags writeFlags) = 0;
    virtual void OnNetDeserialize(int32_t originFrameId, std::span<const uint8_t> buffer,
                                  int32_t& bitposition, int32_t arrival) = 0;
    virtual bool SkipWhenEmpty() const = 0;
};
class IOnServerClientSerialize
{
public:
    virtual ~IOnServerClientSerialize() = default;
    virtual SerializationFlags OnNetSerialize(std::span<uint8_t> buffer, int32_t& bitposition,
                                              SerializationFlags flags, int32_t frameId,
                                              int32_t& originFrameId, int32_t& originSubFrameId) = 0;
    virtual void OnNetDeserialize(int32_t frameId, int32_t subFrameId, std::span<const uint8_t> buffer,
                                  int32_t& bitposition) = 0;
    virtual bool SkipWhenEmpty() const = 0;
};
class IOnCriticallyLateFrame
{
public:
    virtual ~IOnCriticallyLateFrame() = default;
    virtual void HandleCriticallyLateFrame(int32_t frameId) = 0;
};
class IOnSnapshot
{
public:
    virtual ~IOnSnapshot() = default;
    virtual bool OnSnapshot(int32_t prevFrameId, int32_t snapFrameId, int32_t targFrameId, bool prevIsValid,
                            bool snapIsValid, bool targIsValid) = 0;
};
class IOnQuantize
{
public:
    virtual ~IOnQuantize() = default;
    virtual void OnQuantize(int32_t frameId) = 0;
};
class IOnCaptureState
{
public:
    virtual ~IOnCaptureState() = default;
    virtual void OnCaptureCurrentState(int32_t frameId) = 0;
};
class IOnPreNetDestroy
{
public:
    virtual ~IOnPreNetDestroy() = default;
    virtual void OnPreNetDestroy(NetObject& rootNetObj) = 0;
};
class IOnNetObjReady
{
public:
    virtual ~IOnNetObjReady() = default;
    virtual void OnNetObjReadyChange(bool ready) = 0;
};
class IOnJoinedRoom
{
public:
    virtual ~IOnJoinedRoom() = default;
    virtual void OnJoinedRoom() = 0;
};
class IOnServerChanged
{
public:
    virtual ~IOnServerChanged() = default;
    virtual void OnServerChanged(int32_t newServerPlayer) = 0;
};
class IPackObjOnReadyChange
{
public:
    virtual ~IPackObjOnReadyChange() = default;
    virtual void OnPackObjReadyChange(const Compression::FastBitMask128& readyMask, bool ready) = 0;
};
class IApplyOrder
{
public:
    virtual ~IApplyOrder() = default;
    virtual int32_t ApplyOrder() const = 0;
};
class ISerializationOptional
{
public:
    virtual ~ISerializationOptional() = default;
    virtual bool IncludeInSerialization() const = 0;
};

struct ApplyOrderConstants
{
    static constexpr int32_t MAX_ORDER_VAL = 24;
    static constexpr int32_t COLLISIONS = 2;
    static constexpr int32_t STATE_TIMER = 3;
    static constexpr int32_t STATES = 5;
    static constexpr int32_t TRANSFORM = 9;
    static constexpr int32_t ANIMATOR = 11;
    static constexpr int32_t DEFAULT = 13;
    static constexpr int32_t VITALS = 15;
    static constexpr int32_t HITSCAN = 17;
    static constexpr int32_t WEAPONS = 19;
    static constexpr int32_t OWNERSHIP = 21;
};

} // namespace Corvid::Network
