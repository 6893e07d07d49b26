// View updates (tag 4) as the room client receives them: any body goes through the client's message
// dispatch into a facade holding a few views whose observed components read numbers, text, byte
// arrays, vectors and rotations. Reads past the end, unknown views and prefix mismatches must stop
// the message cleanly; nothing may read outside the body or allocate from an unchecked length.
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <vector>

#include "engine/loop/Runtime.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/objects/views/CorvidStream.h"
#include "net/objects/views/ICorvidObservable.h"
#include "net/room/callbacks/IInRoomCallbacks.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/wire/Message.h"

using namespace Corvid::Network;

namespace
{

class NumberReader final : public Engine::Component, public ICorvidObservable
{
public:
    void OnCorvidSerializeView(CorvidWriter&, const CorvidMessageInfo&) override {}
    void OnCorvidDeserializeView(CorvidReader& reader, const CorvidMessageInfo&) override
    {
        i = reader.ReadInt32();
        f = reader.ReadSingle();
        flag = reader.ReadBoolean();
        b = reader.ReadByte();
        s = reader.ReadInt16();
        d = reader.ReadDouble();
        l = reader.ReadInt64();
        c = reader.ReadChar();
    }
    std::int32_t i = 0;
    float f = 0;
    bool flag = false;
    std::uint8_t b = 0;
    std::int16_t s = 0;
    double d = 0;
    std::int64_t l = 0;
    char16_t c = 0;
};

class TextReader final : public Engine::Component, public ICorvidObservable
{
public:
    void OnCorvidSerializeView(CorvidWriter&, const CorvidMessageInfo&) override {}
    void OnCorvidDeserializeView(CorvidReader& reader, const CorvidMessageInfo&) override
    {
        reader.ReadString(text);
        reader.ReadBytes(bytes);
    }
    std::string text;
    std::vector<std::uint8_t> bytes;
};

class SpaceReader final : public Engine::Component, public ICorvidObservable
{
public:
    void OnCorvidSerializeView(CorvidWriter&, const CorvidMessageInfo&) override {}
    void OnCorvidDeserializeView(CorvidReader& reader, const CorvidMessageInfo&) override
    {
        flat = reader.ReadVec2();
        position = reader.ReadVec3();
        rotation = reader.ReadQuaternion();
    }
    Engine::Vector2 flat;
    Engine::Vector3 position;
    Engine::Quaternion rotation;
};

// Takes whatever is left of the body.
class RestReader final : public Engine::Component, public ICorvidObservable
{
public:
    void OnCorvidSerializeView(CorvidWriter&, const CorvidMessageInfo&) override {}
    void OnCorvidDeserializeView(CorvidReader& reader, const CorvidMessageInfo&) override
    {
        while (reader.HasValue() && reader.Ok())
        {
            sum += reader.ReadByte();
        }
    }
    std::uint32_t sum = 0;
};

template <class... Observed> void AddView(std::int32_t viewId, std::int32_t prefix)
{
    Engine::SceneObject* object = Engine::SceneObject::Create("Fuzzed");
    auto* view = object->AddComponent<CorvidNetworkView>();
    (view->ObservedComponents.emplace_back(object->AddComponent<Observed>()), ...);
    if (prefix >= 0)
    {
        view->SetPrefix(prefix);
    }
    view->SetViewID(viewId);
    view->SetIsMine(false);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Engine::Log::SetEchoToStderr(false);
    Engine::Runtime::Reset();
    CorvidNetwork::State();
    AddView<NumberReader>(20001, -1);
    AddView<TextReader, SpaceReader>(20002, -1);
    AddView<SpaceReader, NumberReader, TextReader>(20003, 3);
    AddView<NumberReader, RestReader>(20004, -1);
    AddView<>(20005, -1);
    AddView<TextReader, NumberReader>(1, 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A frame without ping code: flag byte, tag, then the body.
    std::vector<std::uint8_t> frame{0, OperationCode::SendSerialize};
    frame.insert(frame.end(), data, data + size);
    MessagePtr message = Message::Create(frame, true);
    if (!message)
    {
        return 0;
    }
    ReceivedMessageArgs arguments;
    arguments.message = message.get();
    arguments.sendMode = size % 2 == 0 ? SendMode::Reliable : SendMode::Unreliable;
    try
    {
        CorvidNetwork::NetworkingClient()->MessageReceived(arguments);
    }
    catch (const std::exception&)
    {
        // A body cut short inside its header or a view id is refused by throwing; the driver logs it.
    }
    return 0;
}
