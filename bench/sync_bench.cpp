// Packing and unpacking the state frames of 60 characters per network tick: one peer captures and
// packs every character's replicated fields into one state-frame message, another parses it into the
// frame rings and applies it; and the same through the tick loop of two peers, one physics step per
// iteration. Then the served gear: capture, pack, unpack and apply of 300 gear components per tick
// through their registry records, as the tick engine calls them. Reports ns and allocations per tick or
// step (expected 0 once warm).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/loop/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "engine/time/Time.h"
#include "net/objects/sync/ConnectionTickManager.h"
#include "net/objects/sync/NetMaster.h"
#include "net/objects/sync/NetMasterLate.h"
#include "net/objects/sync/NetObject.h"
#include "net/objects/sync/Packer.h"
#include "sync/generated/Pack_IceObject.h"
#include "sync/generated/Pack_ItemBox.h"
#include "sync/generated/Pack_RotationPointer.h"
#include "sync/generated/Pack_StageSelector.h"
#include "sync/generated/Pack_SwitchDoor.h"
#include "sync/generated/StatePackers.h"

using namespace Corvid::Network;

namespace
{

// The replicated state of a character-sized object.
class CharacterState : public Engine::Component
{
public:
    Engine::Vector3 position;
    Engine::Quaternion rotation = Engine::Quaternion::Identity();
    Engine::Vector3 velocity;
    bool grounded = true;
    bool ragdoll = false;
    int32_t state = 0;
    int32_t health = 100;
    float stamina = 1.0f;
};

} // namespace

// Packer<CharacterState> gets its field list from this specialization, so it has to be visible
// before the packer is first instantiated. It stands outside the unnamed namespace because a
// template may only be specialized in a namespace that encloses it. The tuple's order decides
// which mask bit belongs to which field: position is field 0 and stamina field 7, and both peers
// have to agree on that order.
template <> struct Corvid::Network::PackTable<CharacterState>
{
    static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
    static constexpr auto Fields =
        std::make_tuple(SyncVar(&CharacterState::position), SyncVar(&CharacterState::rotation),
                        SyncVar(&CharacterState::velocity), SyncVar(&CharacterState::grounded),
                        SyncVar(&CharacterState::ragdoll), SyncVar(&CharacterState::state),
                        SyncVar(&CharacterState::health), SyncVar(&CharacterState::stamina));
};

namespace
{

// Length of each frame ring. Frame ids run from 0 to 29 and index the rings directly, with no
// range check, so callers wrap with % F.
constexpr int32_t F = 30;

// Plays both ends of the exchange. On the sending peer WritePayload reads live and fills the ring;
// on the receiving peer OnDeserialize fills the ring and writes live. A sender and a receiver are
// two separate instances that share a view id.
class Character : public IStateFrameObject
{
public:
    using Pack = Packer<CharacterState>;
    // All 30 frames are allocated here, once, so that WritePayload and OnDeserialize can reuse
    // them on each pass round the ring instead of allocating per tick.
    explicit Character(int32_t viewId) : viewId(viewId)
    {
        for (auto& f : frames)
            f = std::make_unique<PackFrameOf<CharacterState>>();
    }
    CharacterState live;
    int32_t viewId;
    std::unique_ptr<PackFrameOf<CharacterState>> frames[F];

    int32_t ViewID() const override { return viewId; }
    std::string_view ObjectName() const override { return "Character"; }
    bool SkipWhenEmpty() const override { return false; }
    bool IgnoreNonControllerUpdates() const override { return true; }
    // Actor 2 is also what LoopbackNetwork reports as the local actor and what it names as the
    // sender in ReceiveMessage. The three have to agree for these updates to count as coming from
    // the controller.
    int32_t OwnerActorNr() const override { return 2; }
    int32_t ControllerActorNr() const override { return 2; }
    uint8_t Group() const override { return 0; }
    bool ServerClientNetObject() const override { return false; }
    bool ServerNetObject() const override { return false; }
    // Produces a mask followed by field data, although the mask is known only after the fields
    // have been packed. It therefore skips the mask's bits, packs, and then goes back to fill them
    // in.
    SerializationFlags WritePayload(int32_t frameId, std::span<uint8_t> buffer, int32_t& bitposition,
                                    SerializationFlags writeFlags) override
    {
        auto& frame = *frames[frameId];
        Pack::Capture(live, frame);
        // Remembers where the mask belongs before stepping over it. With eight fields and
        // bitposition at 100, the mask gets bits 100 to 107 and the field data starts at 108.
        const int32_t maskPosition = bitposition;
        bitposition += Pack::FieldCount;
        int32_t offset = 0;
        // The previous slot in the ring serves as the reference frame. For frameId 0 that is slot
        // 29, since a plain frameId - 1 would index before the array.
        const auto flags = Pack::Pack(frame, *frames[frameId == 0 ? F - 1 : frameId - 1], frame.mask, offset,
                                      buffer, bitposition, frameId, writeFlags);
        // A scratch position is used for the late mask write, so bitposition stays at the end of
        // the field data, where the next object's payload has to begin.
        int32_t m = maskPosition;
        Corvid::Compression::ArraySerializeExt::Write(buffer, frame.mask.Seg1(), m, Pack::FieldCount);
        return flags;
    }
    // Mirrors WritePayload: mask bits first, then the fields the mask announces. The result is
    // applied to live straight away, without waiting for a later frame or interpolating.
    void OnDeserialize(int32_t, int32_t frameId, std::span<const uint8_t> buffer, int32_t& bitposition, bool,
                       int32_t) override
    {
        auto& frame = *frames[frameId];
        // Each bit is set to true or false, not just switched on, because this slot still holds
        // the mask from its last use 30 ticks ago.
        for (int32_t i = 0; i < Pack::FieldCount; ++i)
            frame.mask.Set(i, Corvid::Compression::ArraySerializeExt::ReadBool(buffer, bitposition));
        int32_t offset = 0;
        Pack::Unpack(frame, frame.mask, frame.isCompleteMask, offset, buffer, bitposition, frameId,
                     SerializationFlags::None);
        // Unpack and Apply both walk the fields from the first one, so the running offset has to
        // go back to zero between them.
        offset = 0;
        Pack::Apply(frame, live, frame.mask, offset);
    }
    SerializationFlags WriteServerClientPayload(std::span<uint8_t>, int32_t&, SerializationFlags, int32_t,
                                                int32_t&, int32_t&) override
    {
        return SerializationFlags::None;
    }
    void OnDeserializeServerClient(int32_t, int32_t, int32_t, std::span<const uint8_t>, int32_t&,
                                   bool) override
    {
    }
};

// Hands every raised state frame straight to the receiving peer.
class LoopbackNetwork : public ITickNetwork
{
public:
    // Ordered by view id: the character with id 1 sits at index 0, id 60 at index 59. The pointers
    // are borrowed from the benchmark function, which owns the characters.
    std::vector<Character*> receivers;
    NetMaster* receiver = nullptr;
    // Size of the latest message only; each RaiseEvent overwrites it rather than adding to it.
    size_t bytes = 0;

    bool InRoom() const override { return true; }
    bool OfflineMode() const override { return false; }
    bool HasPlayerList() const override { return true; }
    int32_t PlayerCount() const override { return 60; }
    bool IsJoined() const override { return true; }
    int32_t LocalActorNumber() const override { return 2; }
    int32_t ServerClientActorNumber() const override { return 1; }
    // Delivery is synchronous: the receiver parses and applies the message before the sender's
    // call returns. That puts both halves of the work inside one timed tick, and it lets content
    // be passed on without a copy.
    void RaiseEvent(uint8_t, std::span<const uint8_t> content, const RaiseEventOptions&,
                    const Models::SendOptions&) override
    {
        bytes = content.size();
        if (receiver != nullptr)
            receiver->ReceiveMessage(2, content);
    }
    bool IsMessageQueueRunning() const override { return true; }
    bool DispatchQueuedTask() override { return false; }
    int32_t GetPing() const override { return 0; }
    IStateFrameObject* GetStateFrameObject(int32_t viewId) override
    {
        // The range check comes before the subtraction and the cast to size_t, so id 0, a negative
        // id or an id above 60 gives null instead of a huge index.
        return viewId >= 1 && viewId <= static_cast<int32_t>(receivers.size()) ? receivers[size_t(viewId - 1)]
                                                                               : nullptr;
    }
};

// Keeps no record of arriving frames and answers 0 each time, which leaves arrival bookkeeping out
// of this benchmark's figures.
class NullFrameLog : public IIncomingFrameLog
{
public:
    int32_t LogIncomingFrame(int32_t, int32_t) override { return 0; }
};

void BM_PackAndUnpack60Characters(benchmark::State& state)
{
    Engine::Log::SetEchoToStderr(false);
    LoopbackNetwork network;
    NullFrameLog frameLog;
    // Both masters share one NetMsgSends because there is just one network object here; the
    // traffic goes one way, from sender to receiver.
    NetMsgSends sends(network);
    NetMaster sender(network, sends, frameLog);
    NetMaster receiver(network, sends, frameLog);
    network.receiver = &receiver;

    std::vector<std::unique_ptr<Character>> senders, receivers;
    std::vector<IStateFrameObject*> controlled;
    for (int32_t i = 1; i <= 60; ++i)
    {
        // Ids start at 1 and the characters are appended in id order, which is what
        // GetStateFrameObject's viewId - 1 lookup depends on. The raw pointers stored below stay
        // valid when the vectors grow, since only the unique_ptrs move.
        senders.push_back(std::make_unique<Character>(i * 1));
        receivers.push_back(std::make_unique<Character>(i));
        controlled.push_back(senders.back().get());
        network.receivers.push_back(receivers.back().get());
    }
    int32_t frameId = 0;
    // One network tick: change the senders' live state, then serialize. Health, stamina, grounded
    // and ragdoll are left alone, so each frame mixes fields that differ from the previous frame
    // with fields that do not.
    auto tick = [&]
    {
        // Every character moves and turns; a few change state.
        for (auto& c : senders)
        {
            c->live.position.x += 0.05f;
            c->live.position.z -= 0.03f;
            c->live.rotation.y += 0.001f;
            // Takes a new value on each tick, also at the wrap, where it falls from 29 to 0.
            c->live.velocity.x = static_cast<float>(frameId);
            // True for ids 0, 7, 14, 21 and 28, so on five ticks out of 30 the state field of all
            // 60 characters changes as well.
            if (frameId % 7 == 0)
                c->live.state++;
        }
        sender.SerializeAllAndSend(frameId, controlled, {});
        frameId = (frameId + 1) % F;
    };
    // Sixty ticks are two passes round the ring. In the first, frame 0 is packed against a slot 29
    // that has not been captured yet; by the second, each slot and its predecessor have been used.
    // frameId is back at 0 when the measurement starts.
    for (int i = 0; i < 2 * F; ++i)
        tick(); // warm up
    const size_t before = Bench::Allocations();
    size_t ticks = 0;
    for (auto _ : state)
    {
        tick();
        ++ticks;
    }
    state.counters["allocs/tick"] = ticks == 0 ? 0.0 : double(Bench::Allocations() - before) / double(ticks);
    state.counters["bytes/msg"] = double(network.bytes);
    // kIsRate divides the count by the measured time and kInvert turns the result over, which
    // leaves time per tick in seconds: 1,000 ticks in 0.02 s give 0.00002, or 20,000 ns.
    state.counters["ns/tick"] =
        benchmark::Counter(double(ticks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PackAndUnpack60Characters);

// Gives a NetObject its identity without a real network view. The mine flag is true on the
// sender's objects and false on the receiver's, while both name actor 2 as owner and controller,
// which is senderNet's local actor.
class BenchView : public Engine::Component, public ITickView
{
public:
    BenchView(int32_t viewId, bool mine) : viewId(viewId), mine(mine) {}
    int32_t viewId;
    bool mine;
    int32_t ViewID() const override { return viewId; }
    bool IsMine() const override { return mine; }
    int32_t OwnerActorNr() const override { return 2; }
    int32_t ControllerActorNr() const override { return 2; }
    uint8_t Group() const override { return 0; }
    bool ViewEnabled() const override { return true; }
};

// Two peers in one engine loop: the sender's 60 characters are captured and sent at the end of every
// third physics step and the receiver consumes them through its jitter buffer at every new frame.
class TickNetwork : public ITickNetwork
{
public:
    int32_t local = 2;
    std::vector<NetObject*> views;
    // Has to be set before the first frame runs, since RaiseEvent follows it without a null check;
    // the same goes for master in DispatchQueuedTask.
    TickNetwork* peer = nullptr;
    NetMaster* master = nullptr;
    // Holds a single message, so one has to be dispatched before the next is raised. The bytes are
    // copied because the span belongs to the sender and delivery happens later; assign reuses the
    // capacity once the vector has grown.
    std::vector<uint8_t> inbox;
    bool pending = false;
    size_t bytes = 0;

    bool InRoom() const override { return true; }
    bool OfflineMode() const override { return false; }
    bool HasPlayerList() const override { return true; }
    int32_t PlayerCount() const override { return 60; }
    bool IsJoined() const override { return true; }
    int32_t LocalActorNumber() const override { return local; }
    int32_t ServerClientActorNumber() const override { return 1; }
    void RaiseEvent(uint8_t, std::span<const uint8_t> content, const RaiseEventOptions&,
                    const Models::SendOptions&) override
    {
        bytes = content.size();
        peer->inbox.assign(content.begin(), content.end());
        peer->pending = true;
    }
    bool IsMessageQueueRunning() const override { return true; }
    // Delivers the waiting message, if there is one, and reports whether it did. The flag is
    // cleared first, so a caller that loops until false stops after one message.
    bool DispatchQueuedTask() override
    {
        if (!pending)
            return false;
        pending = false;
        master->ReceiveMessage(2, inbox);
        return true;
    }
    int32_t GetPing() const override { return 0; }
    IStateFrameObject* GetStateFrameObject(int32_t viewId) override
    {
        return viewId >= 1 && viewId <= static_cast<int32_t>(views.size()) ? views[size_t(viewId - 1)]
                                                                           : nullptr;
    }
};

void BM_TickLoop60Characters(benchmark::State& state)
{
    Engine::Log::SetEchoToStderr(false);
    // The runtime is global and the library may call this function several times while it looks
    // for an iteration count, so each call starts from an empty one.
    Engine::Runtime::Reset();
    Packer<CharacterState>::Initialize();
    TickEngineSettings settings;
    // The buffer values are derived from the same fixed step that is later passed to Frame, and
    // before the connection managers and masters receive the settings.
    settings.CalculateBufferValues(Engine::Time::FixedDeltaTime());
    TickNetwork senderNet, receiverNet;
    senderNet.peer = &receiverNet;
    receiverNet.peer = &senderNet;
    // Any number other than 2 would do: the receiver must not be the actor that BenchView names as
    // owner and controller.
    receiverNet.local = 3;
    NetMsgSends senderSends(senderNet), receiverSends(receiverNet);
    ConnectionTickManager senderConns(settings, &senderSends), receiverConns(settings, &receiverSends);
    NetMaster sender(senderNet, senderSends, senderConns, settings);
    NetMaster receiver(receiverNet, receiverSends, receiverConns, settings);
    NetMasterLate senderLate(sender), receiverLate(receiver);
    for (auto* m : {&sender, &receiver})
        m->Attach();
    senderLate.Attach();
    receiverLate.Attach();
    // Network and master refer to each other. The masters take their network as a constructor
    // argument, so the pointer back can be filled in only now.
    senderNet.master = &sender;
    receiverNet.master = &receiver;

    std::vector<CharacterState*> moving;
    for (int32_t i = 1; i <= 60; ++i)
    {
        // Each id gets two scene objects in the same runtime, one per peer, told apart by the
        // master handed to their NetObject.
        for (NetMaster* m : {&sender, &receiver})
        {
            Engine::SceneObject* object = Engine::SceneObject::Create("Character");
            // The object stays inactive until its view, state and NetObject are all attached, so
            // that activation finds the complete set.
            object->SetActive(false);
            object->AddComponent<BenchView>(i, m == &sender);
            CharacterState* c = object->AddComponent<CharacterState>();
            NetObject* netObject = object->AddComponent<NetObject>(m);
            object->SetActive(true);
            (m == &sender ? senderNet : receiverNet).views.push_back(netObject);
            // Only the sender's states are moved by hand. The receiver's copies change through
            // synchronization alone.
            if (m == &sender)
                moving.push_back(c);
        }
    }
    int32_t step = 0;
    auto frame = [&]
    {
        for (CharacterState* c : moving)
        {
            c->position.x += 0.05f;
            c->rotation.y += 0.001f;
            c->velocity.x = static_cast<float>(step % 30);
        }
        Engine::Runtime::Get().Frame(Engine::Time::FixedDeltaTime());
        ++step;
    };
    // With one send per three steps, these 180 steps carry 60 messages, enough to fill the rings
    // and buffers before allocations are counted.
    for (int i = 0; i < 6 * 30; ++i)
        frame(); // warm up
    const size_t before = Bench::Allocations();
    size_t steps = 0;
    for (auto _ : state)
    {
        frame();
        ++steps;
    }
    // An average over all steps. Only one step in three captures and sends, so a single sending
    // step costs more than the figure shown, and the same holds for the time per step.
    state.counters["allocs/step"] = steps == 0 ? 0.0 : double(Bench::Allocations() - before) / double(steps);
    state.counters["bytes/msg"] = double(senderNet.bytes);
    state.counters["ns/step"] =
        benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Done while the masters and networks still exist, because the scene's NetObjects were given
    // pointers to them and the locals go away when the function returns.
    Engine::Runtime::Reset();
}
BENCHMARK(BM_TickLoop60Characters);

// --- the served gear: 300 components of five classes (an int, a vector, a rotation, a float and a
// bool field before the base's two), a third of them changing each tick ---

struct GearRecord
{
    // The sending side's component. The copy below is the receiving side's and has the same class,
    // which is why one info record can serve both.
    std::unique_ptr<Engine::Component> live;
    std::unique_ptr<Engine::Component> copy;
    // Borrowed from the database, not owned. Its functions work on the base types Component and
    // PackFrame, so the loops below need not know a component's class.
    const PackObjectDatabase::PackObjectInfo* info = nullptr;
    std::vector<std::unique_ptr<PackFrame>> sent;
    std::vector<std::unique_ptr<PackFrame>> received;
};

// Carries state along a fixed path: live, sent frame, stream, received frame, copy. Change,
// Capture, Pack, Unpack and Apply each move it one stage, so a stage can be timed alone, but for a
// given frameId they have to run in that order.
struct GearLevel
{
    static constexpr int32_t kCount = 300;
    std::vector<GearRecord> gear;
    // The packed stream of each tick of the ring, as the receiver reads it.
    std::vector<std::array<uint8_t, 4096>> streams;
    std::vector<int32_t> streamBits;

    GearLevel() : streams(F), streamBits(F, 0)
    {
        // The packers have to be registered before the lookups below, whose result is dereferenced
        // without a check.
        Wobbly::RegisterStatePackers();
        gear.reserve(kCount);
        for (int32_t i = 0; i < kCount; ++i)
        {
            GearRecord r;
            switch (i % 5)
            {
            case 0:
                r.live = std::make_unique<Wobbly::StageSelector>();
                r.copy = std::make_unique<Wobbly::StageSelector>();
                break;
            case 1:
                r.live = std::make_unique<Wobbly::SwitchDoor>();
                r.copy = std::make_unique<Wobbly::SwitchDoor>();
                break;
            case 2:
                r.live = std::make_unique<Wobbly::RotationPointer>();
                r.copy = std::make_unique<Wobbly::RotationPointer>();
                break;
            case 3:
                r.live = std::make_unique<Wobbly::IceObject>();
                r.copy = std::make_unique<Wobbly::IceObject>();
                break;
            default:
                r.live = std::make_unique<Wobbly::ItemBox>();
                r.copy = std::make_unique<Wobbly::ItemBox>();
                break;
            }
            r.info = PackObjectDatabase::GetPackObjectInfo(*r.live);
            r.sent = r.info->FactoryFramesObj(*r.live, F);
            r.received = r.info->FactoryFramesObj(*r.copy, F);
            gear.push_back(std::move(r));
        }
    }

    // A third of the gear changes its own field each tick.
    void Change(int32_t frameId)
    {
        // Starts at frameId % 3 and takes every third component: frame 4 changes 1, 4, 7 and so
        // on, 100 in all. Since 3 and 5 share no factor, that is 20 of each class, and since 30
        // divides by 3 the rotation continues evenly across the ring's wrap.
        for (int32_t i = frameId % 3; i < kCount; i += 3)
        {
            Engine::Component* c = gear[size_t(i)].live.get();
            // The casts are unchecked, so this switch has to use the same i % 5 mapping as the
            // constructor.
            switch (i % 5)
            {
            case 0:
                static_cast<Wobbly::StageSelector*>(c)->index = frameId;
                break;
            case 1:
                static_cast<Wobbly::SwitchDoor*>(c)->originPos.x += 0.25f;
                break;
            case 2:
                static_cast<Wobbly::RotationPointer*>(c)->originRotation.y = 0.01f * float(frameId);
                break;
            case 3:
                static_cast<Wobbly::IceObject*>(c)->timer -= 0.02f;
                break;
            default:
                // A component comes round again three frames later, when the parity has flipped:
                // true at frame 1, false at 4, true at 7. The wrap from 28 to 1 flips it too, so
                // each visit is a real change.
                static_cast<Wobbly::ItemBox*>(c)->enablePRroot = (frameId & 1) != 0;
                break;
            }
        }
    }
    void Capture(int32_t frameId)
    {
        for (GearRecord& r : gear)
            r.info->CaptureObj(*r.live, *r.sent[size_t(frameId)]);
    }
    // The presence bits of each component, then its present fields.
    void Pack(int32_t frameId)
    {
        // A slot holds 4,096 bytes, or 32,768 bits, which leaves about 109 bits for each of the
        // 300 components.
        std::span<uint8_t> buffer(streams[size_t(frameId)]);
        int32_t position = 0;
        const size_t prev = size_t(frameId == 0 ? F - 1 : frameId - 1);
        for (GearRecord& r : gear)
        {
            PackFrame& frame = *r.sent[size_t(frameId)];
            int32_t maskPosition = position;
            // Leaves room for the presence bits, which are written once the fields are packed.
            // With three fields and position at 40, they take bits 40 to 42 and the data starts at
            // 43.
            position += r.info->fieldCount;
            int32_t offset = 0;
            r.info->PackFrameToBuffer(frame, *r.sent[prev], frame.mask, offset, buffer, position, frameId,
                                      SerializationFlags::None);
            Corvid::Compression::ArraySerializeExt::Write(buffer, frame.mask.Seg1(), maskPosition,
                                                          r.info->fieldCount);
        }
        streamBits[size_t(frameId)] = position;
    }
    // The stream holds no lengths or ids. The reader finds each component only by walking gear in
    // the writer's order with the same field counts; one wrong count would shift everything after
    // it.
    void Unpack(int32_t frameId)
    {
        std::span<const uint8_t> buffer(streams[size_t(frameId)]);
        int32_t position = 0;
        for (GearRecord& r : gear)
        {
            PackFrame& frame = *r.received[size_t(frameId)];
            const int32_t n = r.info->fieldCount;
            // All presence bits arrive in one 64-bit value, which limits a component to 64 fields.
            // Bit k stands for field k: a value of 5 with three fields sets 0 and 2 and clears 1.
            const uint64_t bits = Corvid::Compression::ArraySerializeExt::Read(buffer, position, n);
            for (int32_t k = 0; k < n; ++k)
                frame.mask.Set(k, ((bits >> k) & 1u) != 0);
            int32_t offset = 0;
            r.info->UnpackFrameFromBuffer(frame, frame.mask, frame.isCompleteMask, offset, buffer, position,
                                          frameId, SerializationFlags::None);
        }
    }
    // Relies on the masks that Unpack decoded for the same frameId, and writes only to the copies,
    // so the live components and the next capture are unaffected.
    void Apply(int32_t frameId)
    {
        for (GearRecord& r : gear)
        {
            const PackFrame& frame = *r.received[size_t(frameId)];
            int32_t offset = 0;
            r.info->CopyFrameToObj(frame, *r.copy, frame.mask, offset);
        }
    }
};

// One step of the gear's state per iteration; the other steps run outside the timing.
enum class GearStep
{
    Capture,
    Pack,
    Unpack,
    Apply,
};

// Times the stage named by step. The whole chain runs during warm-up; after that, each iteration
// runs just the stages that the timed one needs as input, with the clock stopped.
void BM_Gear300(benchmark::State& state, GearStep step)
{
    Engine::Log::SetEchoToStderr(false);
    GearLevel level;
    int32_t frameId = 0;
    for (int i = 0; i < 2 * F; ++i)
    {
        level.Change(frameId);
        level.Capture(frameId);
        level.Pack(frameId);
        level.Unpack(frameId);
        level.Apply(frameId);
        frameId = (frameId + 1) % F;
    }
    size_t ticks = 0;
    size_t allocations = 0;
    int64_t bits = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        level.Change(frameId);
        // The conditions build up the prerequisites: Pack needs a capture, Unpack also a pack, and
        // Apply also an unpack.
        if (step != GearStep::Capture)
            level.Capture(frameId);
        if (step == GearStep::Unpack || step == GearStep::Apply)
            level.Pack(frameId);
        if (step == GearStep::Apply)
            level.Unpack(frameId);
        // Read after the preparation and compared right after the timed stage, so allocations made
        // by the untimed stages are left out.
        const size_t before = Bench::Allocations();
        state.ResumeTiming();
        switch (step)
        {
        case GearStep::Capture:
            level.Capture(frameId);
            break;
        case GearStep::Pack:
            level.Pack(frameId);
            break;
        case GearStep::Unpack:
            level.Unpack(frameId);
            break;
        case GearStep::Apply:
            level.Apply(frameId);
            break;
        }
        state.PauseTiming();
        allocations += Bench::Allocations() - before;
        // In the Capture run nothing is packed inside the loop, so this adds up the stream sizes
        // left by the warm-up. The other three runs pack each frame before reaching this line.
        bits += level.streamBits[size_t(frameId)];
        frameId = (frameId + 1) % F;
        ++ticks;
        state.ResumeTiming();
    }
    state.counters["allocs/tick"] = ticks == 0 ? 0.0 : double(allocations) / double(ticks);
    state.counters["bits/tick"] = ticks == 0 ? 0.0 : double(bits) / double(ticks);
    state.counters["ns/tick"] =
        benchmark::Counter(double(ticks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Registers BM_Gear300 under the second argument's name with the third as step. Each run builds
// its own GearLevel, so the four do not depend on their order.
BENCHMARK_CAPTURE(BM_Gear300, Capture, GearStep::Capture);
BENCHMARK_CAPTURE(BM_Gear300, Pack, GearStep::Pack);
BENCHMARK_CAPTURE(BM_Gear300, Unpack, GearStep::Unpack);
BENCHMARK_CAPTURE(BM_Gear300, Apply, GearStep::Apply);

} // namespace

BENCHMARK_MAIN();
