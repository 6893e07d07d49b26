// State-frame readers (events 215 and 214): any input is parsed without reading outside it, and a
// record the reader accepts reaches its object only within the message.
#include <cstdint>
#include <span>

#include "engine/services/Log.h"
#include "net/objects/sync/NetMaster.h"
#include "net/objects/sync/StateFrameTestDoubles.h"

using namespace Corvid::Network;
using namespace Corvid::Network::Testing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (Engine::Log::SetEchoToStderr(false), true);
    (void)quiet;
    if (size < 1)
        return 0;
    FakeNetwork network;
    FakeFrameLog frameLog;
    NetMsgSends sends(network);
    NetMaster master(network, sends, frameLog);
    TrioObject a(1, 2), b(7, 3), c(1001, 2);
    network.views = {{1, &a}, {7, &b}, {1001, &c}};
    // The first byte picks the message kind, the sender and this peer's role.
    const std::uint8_t selector = data[0];
    network.local = (selector & 0x40) != 0 ? 1 : 2;
    const std::int32_t sender = 1 + (selector & 0x03);
    const std::span<const std::uint8_t> content(data + 1, size - 1);
    if ((selector & 0x80) != 0)
        master.ReceiveServerClientMessage(sender, content);
    else
        master.ReceiveMessage(sender, content);
    return 0;
}
