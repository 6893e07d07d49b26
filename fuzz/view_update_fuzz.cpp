// View updates (tag 4) as the room client receives them: any body goes through the client's message
// dispatch into a facade holding a few views whose observed components read numbers, text, byte
// arrays, vectors and rotations, and views with the transform views and the animator view. Reads past the
// end, unknown views and prefix mismatches must stop the message cleanly; nothing may read outside the body
// or allocate from an unchecked length.
#include <cstdint>
#include <exception>
#include <vector>

#include "fuzz/ClientFacade.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/wire/Message.h"

using namespace Corvid::Network;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::StartClientFacade();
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
        // Copies follow what they took; nothing they took may turn their pose non-finite.
        Engine::Runtime::Get().Frame(0.02f);
        if (!FuzzSupport::PosesFinite())
        {
            __builtin_trap();
        }
    }
    catch (const std::exception&)
    {
        // A body cut short inside its header or a view id is refused by throwing; the driver logs it.
    }
    return 0;
}
