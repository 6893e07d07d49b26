/*
 * Keeps one ENet link to the master server on a worker thread and turns its answers into callbacks
 * on the thread that pumps the client. Requests are numbered, queued for the worker and remembered
 * with a deadline. The worker sends them and queues received packets and connection events for the
 * way back. ProcessAndExecuteAllPackets must be called regularly: it drains those queues, matches
 * answers to the remembered requests, reports late ones and announces the end of the link. While
 * the worker runs, the two threads meet in the worker's queues and two flags.
 */
#include "net/room/master/MasterServerClient.h"

#include <enet/enet.h>

#include <algorithm>
#include <stdexcept>

#include "framework/log/LogUtils.h"
#include "net/room/client/AuthenticationValues.h"
#include "net/room/protocol/DisconnectCause.h"
#include "net/room/transport/EnetMemory.h"
#include "net/room/transport/EnetPeerActivity.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

namespace
{
// Operation and request number, two bytes each, high byte first. Operation 10 with number 258 goes
// out as 0, 10, 1, 2.
constexpr std::size_t kRequestHeader = 4;
// The same four bytes and a status byte, where 0 means success and anything else makes the body an
// error text.
constexpr std::size_t kResponseHeader = 5;
// Serves only the warning in Send; ENet does its own fragmenting.
constexpr std::size_t kMtu = 1200;

// Reads two bytes unchecked, so the caller makes sure they exist. The bytes 1 and 2 give 1 * 256 +
// 2 = 258.
std::uint16_t ReadBigEndian16(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}
} // namespace

// --- packets ---

MasterServerIncomingPacket& MasterServerIncomingPacket::operator=(MasterServerIncomingPacket&& other) noexcept
{
    // Assigning a packet to itself must not release the payload it is about to keep.
    if (this != &other)
    {
        Release();
        Channel = other.Channel;
        NativePeerId = other.NativePeerId;
        // Emptying the source leaves one owner, so the ENet packet is destroyed once.
        Payload = std::exchange(other.Payload, nullptr);
    }
    return *this;
}

void MasterServerIncomingPacket::Release()
{
    // Clearing the pointer makes a second call do nothing.
    if (Payload)
    {
        enet_packet_destroy(Payload);
        Payload = nullptr;
    }
}

// --- worker ---

void MasterServerClientInternal::StartThread()
{
    // Only one worker may run at a time. The flag falls when Run returns, so a start right after a
    // lost link can be refused while the old worker is still shutting down.
    if (_alive.load())
    {
        LogUtils::Error("A worker thread is already running. Cannot start another.");
        return;
    }
    // A worker that ended by itself is still joinable, and assigning a new std::thread over it
    // would terminate the program.
    if (_thread.joinable())
    {
        _thread.join();
    }
    CeaseOperation = false;
    // The old worker is gone here, so it no longer uses the queues. Whatever the last link left
    // behind, including requests queued before this start, is thrown away.
    Incoming.Clear();
    Outgoing.Clear();
    Commands.Clear();
    ConnectionEvents.Clear();
    StatusUpdates.Clear();
    // The worker gets a copy of the settings, so the main thread may change its fields without a
    // lock; a change counts from the next start.
    ThreadParamInfo parameters;
    parameters.Channels = ExpectedChannels;
    parameters.PollTime = PollTime;
    parameters.Port = ConnectPort;
    parameters.PacketSizeLimit = MaximumPacketSize;
    parameters.Verbosity = Verbosity;
    parameters.IncomingLimit = IncomingLimit;
    parameters.PeerTimeoutMs = PeerTimeoutMs;
    parameters.Address = ConnectAddress;
    // Set before the thread exists. If the thread set it itself, a pump in between would find no
    // live worker and report a disconnect.
    _alive = true;
    _thread = std::thread([this, parameters] { Run(parameters); });
    LogUtils::Log("Client has dispatched worker thread.");
}

// Asks the worker to stop; it looks at the flag between two passes of its loop. With `wait` false
// the thread stays joinable and is joined by a later StartThread or StopThread(true).
void MasterServerClientInternal::StopThread(bool wait)
{
    if (_alive.load())
    {
        LogUtils::Log("Telling client thread to stop, this may take a while depending on network load");
    }
    CeaseOperation = true;
    if (wait && _thread.joinable())
    {
        _thread.join();
    }
}

void MasterServerClientInternal::Run(ThreadParamInfo parameters)
{
    // Lowers the flag on every way out of Run. It is the first local and so is destroyed last,
    // after the final event was queued; whoever sees the flag down can rely on finding that event.
    struct Ended
    {
        std::atomic<bool>& alive;
        ~Ended() { alive = false; }
    } ended{_alive};
    const bool verbose = parameters.Verbosity > 0;
    // Tells the main thread that the link ended: the leading true marks a disconnect, and the
    // address fields stay empty.
    auto lost = [this](std::uint8_t cause) {
        ConnectionEvents.Enqueue(MasterServerConnectionEvent{true, cause, 0, 0, std::string()});
    };
    if (verbose)
    {
        LogUtils::Log("Client Worker Thread: Startup");
    }
    // Later casts would cut such values silently, for example port 65536 to 0, so they are checked
    // first.
    if (parameters.Channels < 1 || parameters.Channels > 255 || parameters.PacketSizeLimit < 1 ||
        parameters.Port < 0 || parameters.Port > 65535)
    {
        LogUtils::Error("Thread worker startup failure: Invalid thread parameters. Aborting.");
        lost(static_cast<std::uint8_t>(DisconnectCause::ExceptionOnConnect));
        return;
    }
    if (EnetMemory::Initialize() != 0)
    {
        LogUtils::Error("Client Worker Thread: Failed to initialize ENet.");
        lost(static_cast<std::uint8_t>(DisconnectCause::ExceptionOnConnect));
        return;
    }
    if (verbose)
    {
        LogUtils::Log("Client Worker Thread: Initialized ENet.");
    }
    ENetAddress address{};
    address.port = static_cast<enet_uint16>(parameters.Port);
    ENetHost* host = nullptr;
    // Resolving a host name can block for a while, which holds up this thread and not the main
    // one. The null address makes a host that only connects out, with room for one peer, and the
    // two zeros set no bandwidth limit.
    if (enet_address_set_host(&address, parameters.Address.c_str()) != 0 ||
        (host = enet_host_create(nullptr, 1, static_cast<std::size_t>(parameters.Channels), 0, 0)) == nullptr)
    {
        LogUtils::Error("Client Worker Thread: could not reach the master server at {0}:{1}",
                        parameters.Address, parameters.Port);
        lost(static_cast<std::uint8_t>(DisconnectCause::ExceptionOnConnect));
        return;
    }
    // ENet itself refuses to assemble anything larger, so an oversized packet never takes memory.
    host->maximumPacketSize = static_cast<std::size_t>(parameters.PacketSizeLimit);
    host->maximumWaitingData = static_cast<std::size_t>(parameters.PacketSizeLimit);
    EnetPeerActivity activity;
    activity.Attach(host);
    EnetPeerActivity::Scope scope(activity);
    // This only starts the handshake; success arrives later as a CONNECT event.
    ENetPeer* peer = enet_host_connect(host, &address, static_cast<std::size_t>(parameters.Channels), 0);
    if (peer && parameters.PeerTimeoutMs > 0)
    {
        const auto ms = static_cast<enet_uint32>(parameters.PeerTimeoutMs);
        // The 0 keeps ENet's default for the retry limit. With minimum and maximum both at `ms`, a
        // peer that leaves reliable data unacknowledged for about that long is given up.
        enet_peer_timeout(peer, 0, ms, ms);
    }
    // Once this is true, nothing more is sent to the peer or read from it. The loop goes on all
    // the same until the main thread has seen the event and asks for the stop.
    bool peerGone = peer == nullptr;
    if (peerGone)
    {
        lost(static_cast<std::uint8_t>(DisconnectCause::ExceptionOnConnect));
    }

    // Runs on the worker and turns one ENet event into a queue entry; the targets are called
    // later, by the pump.
    auto handle = [&](const ENetEvent& event)
    {
        switch (event.type)
        {
        case ENET_EVENT_TYPE_CONNECT:
        {
            char text[64] = {};
            enet_address_get_host_ip(&event.peer->address, text, sizeof text);
            ConnectionEvents.Enqueue(MasterServerConnectionEvent{false, 0, event.peer->address.port,
                                                                 event.peer->incomingPeerID, text});
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE:
            if (!event.packet)
            {
                if (verbose)
                {
                    LogUtils::Warning(
                        "Client Worker Thread: A receive event did not supply us with a packet to "
                        "work with. This should never happen.");
                }
                break;
            }
            // A packet that goes no further has to be destroyed here, since ENet gave up its
            // ownership with the event.
            if (event.packet->dataLength > static_cast<std::size_t>(parameters.PacketSizeLimit))
            {
                if (verbose)
                {
                    LogUtils::Warning(
                        "Client Worker Thread: Received a packet too large, {0} bytes while our limit is {1} "
                        "bytes.",
                        static_cast<std::uint64_t>(event.packet->dataLength), parameters.PacketSizeLimit);
                }
                enet_packet_destroy(event.packet);
                break;
            }
            // Bounds the memory when the main thread stops pumping. Only this thread adds packets,
            // so the count cannot rise between the check and the Enqueue. A limit of 0 or less
            // still lets one packet wait. If the dropped packet was an answer, its request ends in
            // a time-out.
            if (Incoming.Count() >= static_cast<std::size_t>(std::max(1, parameters.IncomingLimit)))
            {
                LogUtils::Warning("Client Worker Thread: {0} packets wait for the main thread; dropped one.",
                                  parameters.IncomingLimit);
                enet_packet_destroy(event.packet);
                break;
            }
            {
                // From here on the queued entry holds the ENet packet.
                MasterServerIncomingPacket packet;
                packet.Channel = event.channelID;
                packet.NativePeerId = event.peer->incomingPeerID;
                packet.Payload = event.packet;
                Incoming.Enqueue(std::move(packet));
            }
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
        {
            // ENet reports a time-out and a disconnect by the server with the same event, so the
            // recorded activity has to tell them apart.
            const bool timedOut = activity.LooksTimedOut(event.peer);
            lost(static_cast<std::uint8_t>(timedOut ? DisconnectCause::ClientTimeout
                                                    : DisconnectCause::DisconnectByServerLogic));
            peerGone = true;
            break;
        }
        default:
            break;
        }
    };

    // Each pass carries out commands, then sends, then receives. A stop command only sets the
    // flag, so requests already queued still get their send attempt in that pass.
    while (!CeaseOperation.load())
    {
        MasterServerCommandPacket command;
        while (Commands.TryDequeue(command))
        {
            if (command.Type == MasterServerCommandType::ClientWantsToStop)
            {
                CeaseOperation = true;
            }
            else if (command.Type == MasterServerCommandType::ClientRequestsStatusUpdate && peer && !peerGone)
            {
                // The counters are copied here because peer and host belong to this thread.
                // Without a live peer the command is passed over and no update is queued.
                MasterServerClientStats stats;
                stats.RTT = peer->roundTripTime;
                stats.BytesReceived = peer->incomingDataTotal;
                stats.BytesSent = peer->outgoingDataTotal;
                stats.PacketsReceived = host->totalReceivedPackets;
                stats.PacketsSent = peer->packetsSent;
                stats.PacketsLost = peer->packetsLost;
                StatusUpdates.Enqueue(stats);
            }
        }
        MasterServerOutgoingPacket outgoing;
        while (Outgoing.TryDequeue(outgoing))
        {
            // ENet also refuses to send before the handshake is complete; such a request is
            // destroyed below and shows up later as a time-out.
            const int result =
                peer && !peerGone ? enet_peer_send(peer, outgoing.Channel, outgoing.Payload) : -1;
            if (result < 0)
            {
                if (verbose)
                {
                    LogUtils::Warning(
                        "Client Worker Thread: Failed sending a packet to Peer {0}, error code {1}",
                        peer ? peer->incomingPeerID : 0u, result);
                }
            }
            else
            {
                outgoing.Payload = nullptr; // ENet owns it now
            }
            // Destroys the packet when the send failed; after a success Payload is null and this
            // does nothing. Either way `outgoing` is empty for the next TryDequeue.
            outgoing.Release();
        }
        ENetEvent event{};
        // Takes the events ENet has already queued, and only when none is left lets it wait on the
        // network, at most PollTime milliseconds. After one service call the loop ends so that new
        // commands and requests get their turn; further events are picked up in the next pass.
        for (;;)
        {
            const int queued = enet_host_check_events(host, &event);
            if (queued > 0)
            {
                handle(event);
                continue;
            }
            // A negative poll time would become a wait of weeks when cast to unsigned, hence the
            // 0.
            if (enet_host_service(host, &event, static_cast<enet_uint32>(std::max(0, parameters.PollTime))) >
                0)
            {
                handle(event);
            }
            break;
        }
    }
    if (peer && !peerGone)
    {
        enet_peer_disconnect(peer, 0);
    }
    // enet_peer_disconnect only queues its notice, and the host is destroyed next, so the flush is
    // what sends it. The server's acknowledgement is not waited for.
    enet_host_flush(host);
    // The activity is attached to the host, so it lets go before the host is destroyed.
    activity.Detach();
    enet_host_destroy(host);
    if (parameters.Verbosity >= 1)
    {
        LogUtils::Log("Client Worker Thread: Shutdown.");
    }
}

// --- client ---

MasterServerClient::MasterServerClient()
{
    // Send makes ENet packets on the caller's thread, so ENet is set up here and not just in the
    // worker.
    EnetMemory::Initialize();
    ValidateChannels();
}

MasterServerClient::~MasterServerClient()
{
    // Joins the worker, because it uses members of this object and destroying a std::thread that
    // is still joinable ends the program.
    _worker.StopThread(true);
}

void MasterServerClient::ValidateChannels()
{
    // Fewer than two channels are replaced as a whole; otherwise only the first two are corrected
    // and added ones stay. A list of Unreliable, Reliable and a third channel becomes Reliable,
    // Unreliable and that third.
    if (Channels.size() < 2)
    {
        LogUtils::Warning(
            "MasterServer channel setting was invalid and has been fixed: channel 0 is Reliable, "
            "channel 1 Unreliable.");
        Channels = {MasterServerChannelTypes::Reliable, MasterServerChannelTypes::Unreliable};
    }
    // SendRequest puts all requests on channel 0 and relies on its delivery.
    if (Channels[0] != MasterServerChannelTypes::Reliable)
    {
        LogUtils::Warning(
            "Please do not modify MasterServer Channel 0. The channel will be reset to Reliable "
            "delivery. If you need a channel with a different delivery, define and use it instead.");
        Channels[0] = MasterServerChannelTypes::Reliable;
    }
    if (Channels[1] != MasterServerChannelTypes::Unreliable)
    {
        LogUtils::Warning(
            "Please do not modify MasterServer Channel 1. The channel will be reset to Unreliable "
            "delivery. If you need a channel with a different delivery, define and use it instead.");
        Channels[1] = MasterServerChannelTypes::Unreliable;
    }
    // Run refuses a limit below 1, so the smallest value left here is 1.
    MaxAllowedPacketSize = std::clamp(MaxAllowedPacketSize, 1, MaxPacketSizeLimit);
}

void MasterServerClient::ClientConnect(const std::string& address, int newPort)
{
    // The port is kept, so a later call with just an address uses it again.
    port = newPort;
    ClientConnect(address);
}

void MasterServerClient::ClientConnect(const std::string& address)
{
    // Checked before the state and the pending requests are touched, so the running link goes on
    // as it was.
    if (_worker.IsAlive())
    {
        LogUtils::Error("A worker thread is already running. Cannot start another.");
        return;
    }
    ValidateChannels();
    ClientState = ConnectionState::Connecting;
    cachedConnectionAddress = address;
    // StartThread copies these fields, so they are filled in before it is called.
    _worker.ConnectAddress = address;
    _worker.ConnectPort = port;
    _worker.ExpectedChannels = static_cast<std::int32_t>(Channels.size());
    _worker.PollTime = clientMaxNativeWaitTime;
    _worker.MaximumPacketSize = MaxAllowedPacketSize;
    _worker.Verbosity = static_cast<std::int32_t>(LogType);
    _worker.IncomingLimit = MaxQueuedPackets;
    _worker.PeerTimeoutMs = PeerTimeoutMs;
    // Sized once, at the first connect; a packet that does not fit gets a buffer of its own in
    // ProcessPacketsQueue.
    if (_receiveBuffer.empty())
    {
        _receiveBuffer.resize(static_cast<std::size_t>(std::max(1, PacketBufferCapacity)));
    }
    ignoreDataPackets = false;
    // Every attempt ends in one disconnect report, also one that fails before the first pump.
    wasDisconnected = false;
    // The start discards the requests queued so far; nothing will answer them.
    _outstanding.clear();
    _worker.StartThread();
}

void MasterServerClient::ClientConnectUri(const std::string& uri)
{
    const std::string prefix = std::string(MasterServerInternals::Scheme) + "://";
    // rfind with position 0 looks only at the start of the text, so a scheme further in does not
    // count.
    if (uri.rfind(prefix, 0) != 0)
    {
        throw std::invalid_argument("You used an invalid URI: " + uri + ". Please use " +
                                    MasterServerInternals::Scheme + "://host:port instead (parameter uri)");
    }
    std::string host = uri.substr(prefix.size());
    host = host.substr(0, host.find('/'));
    // "[v6]:port" or "name:port"; a bare v6 address has more than one colon and no port.
    const std::size_t close = host.find(']');
    // For [::1]:5055 the bracket closes at 4 and the last colon is at 5, so 5055 is the port. For
    // ::1 the first colon is at 0 and the last at 1, so there is none.
    const std::size_t colon = host.rfind(':');
    const bool hasPort =
        colon != std::string::npos && (close != std::string::npos ? colon > close : host.find(':') == colon);
    if (hasPort)
    {
        const std::string digits = host.substr(colon + 1);
        // Five digits cannot overflow stoi. 99999 passes here and is refused by Run's range check.
        // A port that is empty or not a number keeps the current one, while the text from the
        // colon on is cut off in either case.
        if (!digits.empty() && digits.size() <= 5 &&
            std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        {
            port = std::stoi(digits);
        }
        host = host.substr(0, colon);
    }
    if (host.size() > 1 && host.front() == '[' && host.back() == ']')
    {
        // The brackets belong to the URI and not to the address: [::1] becomes ::1.
        host = host.substr(1, host.size() - 2);
    }
    ClientConnect(host);
}

void MasterServerClient::ClientDisconnect()
{
    // Blocks until the worker has ended, and calls no target itself. The next pump finds no live
    // worker and makes the report, unless it was made before.
    _worker.StopThread(true);
    ClientState = ConnectionState::Disconnected;
    // What was still queued belongs to the link that just ended.
    ignoreDataPackets = true;
}

// Answers, time-outs and connection changes reach the targets from here, on the calling thread.
// While the worker lives, connection events go first, so that a packet is judged by the link's
// present state.
void MasterServerClient::ProcessAndExecuteAllPackets()
{
    const Clock::time_point now = Clock::now();
    const double frame = std::chrono::duration<double>(now - _lastPump).count();
    _lastPump = now;
    if (_worker.IsAlive())
    {
        wasDisconnected = false;
        ProcessConnectionEvents();
        ProcessPacketsQueue();
        // A negative interval turns the statistics off, and 0 asks at every pump.
        if (ClientState == ConnectionState::Connected && clientStatusUpdateInterval >= 0)
        {
            statusUpdateTimer += frame;
            if (statusUpdateTimer >= clientStatusUpdateInterval)
            {
                _worker.Commands.Enqueue({MasterServerCommandType::ClientRequestsStatusUpdate, 0});
                statusUpdateTimer = 0;
            }
        }
    }
    else
    {
        // The events of a worker that ended before this pump still tell why.
        ProcessConnectionEvents();
        // Becomes true at the first pump that finds the worker gone, so the end of a link is
        // reported once. A fresh ClientConnect clears it.
        if (!wasDisconnected)
        {
            wasDisconnected = true;
            ClientState = ConnectionState::Disconnected;
            // Nothing will answer them now; the disconnect report stands for them.
            _outstanding.clear();
            _worker.Incoming.Clear();
            _targets.OnMasterServerDisconnected(disconnectCause);
            return;
        }
    }
    // Also runs after the disconnect was reported, so a request sent without a link still ends in
    // a time-out.
    ExpireAnswers();
}

void MasterServerClient::ProcessConnectionEvents()
{
    MasterServerConnectionEvent event;
    while (_worker.ConnectionEvents.TryDequeue(event))
    {
        if (LogType == MasterServerLogType::Verbose)
        {
            LogUtils::Log(
                "ProcessClientConnectionEvents fired: processing a client ConnectionEvents queue item.");
        }
        if (!event.WasDisconnect)
        {
            ClientState = ConnectionState::Connected;
            // Forgets the cause of an earlier link, so a stop asked for on this side is reported
            // with 0.
            disconnectCause = 0;
            if (LogType != MasterServerLogType::Nothing)
            {
                LogUtils::Log("Client successfully connected to server: {0}:{1}", event.IP,
                              static_cast<int>(event.Port));
            }
            ignoreDataPackets = false;
            _targets.OnMasterServerConnected();
        }
        else
        {
            ClientState = ConnectionState::Disconnected;
            disconnectCause = event.DisconnectCause;
            if (LogType != MasterServerLogType::Nothing)
            {
                LogUtils::Log("Client has been disconnected from server.");
            }
            ignoreDataPackets = true;
            // The worker keeps looping after it lost its peer. This command ends it, and the
            // report to the targets follows once a pump finds it gone.
            _worker.Commands.Enqueue({MasterServerCommandType::ClientWantsToStop, 0});
        }
    }
}

void MasterServerClient::ProcessPacketsQueue()
{
    MasterServerIncomingPacket packet;
    while (_worker.Incoming.TryDequeue(packet))
    {
        // After a disconnect event, packets that are still waiting are not delivered; what this
        // pass leaves in the queue is cleared when the disconnect is reported.
        if (ignoreDataPackets)
        {
            packet.Release();
            if (LogType == MasterServerLogType::Verbose)
            {
                LogUtils::Log("ProcessClientPackets cycle skipped; ignoring data packet");
            }
            break;
        }
        const std::size_t length = packet.Payload->dataLength;
        // Declared outside the branch because `bytes` may point into it until Dispatch returns.
        std::vector<std::uint8_t> large;
        std::uint8_t* bytes = nullptr;
        if (length <= _receiveBuffer.size())
        {
            bytes = _receiveBuffer.data();
        }
        else
        {
            large.resize(length);
            bytes = large.data();
        }
        // With the bytes copied, the ENet packet can go before any callback runs.
        std::copy_n(packet.Payload->data, length, bytes);
        packet.Release();
        Dispatch(std::span<const std::uint8_t>(bytes, length));
    }
    MasterServerClientStats stats;
    if (_worker.StatusUpdates.TryDequeue(stats))
    {
        ClientStatistics = stats;
    }
}

void MasterServerClient::ExpireAnswers()
{
    if (_outstanding.empty())
    {
        return;
    }
    const Clock::time_point now = Clock::now();
    // Expired requests are first taken out and only then reported: a callback may send a new
    // request, which would change _outstanding in the middle of the walk.
    std::vector<Outstanding> expired;
    for (auto it = _outstanding.begin(); it != _outstanding.end();)
    {
        if (it->second.deadline <= now)
        {
            expired.push_back(it->second);
            it = _outstanding.erase(it);
        }
        else
        {
            ++it;
        }
    }
    // The map is not ordered by time, so the sort makes the oldest deadline report first.
    std::sort(expired.begin(), expired.end(),
              [](const Outstanding& a, const Outstanding& b) { return a.deadline < b.deadline; });
    for (const Outstanding& o : expired)
    {
        LogUtils::Warning("Master server did not answer request {0} (operation {1}) in time", o.requestNr,
                          o.operation);
        Fail(o.operation, o.requestNr, MasterServerError{"No answer from the master server in time", true});
    }
}

// --- sending ---

template <class R>
std::uint16_t MasterServerClient::SendRequest(std::uint16_t operation, const R& request, double extraSeconds)
{
    // Builds header and body, queues them on channel 0 and remembers the request until its answer,
    // its time-out or the end of the link. The returned number is the one the callback gets.
    const std::string body = Models::Serialize(request);
    std::vector<std::uint8_t> bytes(body.size() + kRequestHeader);
    const std::uint16_t number = counter++;
    bytes[0] = static_cast<std::uint8_t>(operation >> 8);
    bytes[1] = static_cast<std::uint8_t>(operation);
    bytes[2] = static_cast<std::uint8_t>(number >> 8);
    bytes[3] = static_cast<std::uint8_t>(number);
    std::copy(body.begin(), body.end(), bytes.begin() + kRequestHeader);
    // Send reports nothing back, so the request is remembered even when no packet could be made,
    // and then ends in a time-out.
    Send(0, bytes);
    // A time-out of 10 seconds with 30 extra gives a deadline 40 seconds ahead; a negative sum
    // counts as 0 and expires at the next pump.
    const auto wait = std::chrono::duration<double>(std::max(0.0, AnswerTimeoutSeconds + extraSeconds));
    // A number that wrapped round replaces the request that had it.
    _outstanding[number] =
        Outstanding{operation, number, Clock::now() + std::chrono::duration_cast<Clock::duration>(wait)};
    return number;
}

void MasterServerClient::Send(std::uint8_t channel, const std::vector<std::uint8_t>& bytes)
{
    if (channel >= Channels.size())
    {
        LogUtils::Error("Channel ID is out of bounds.");
        return;
    }
    // The channel type's number is handed to ENet as packet flags, so the enum's values have to be
    // ENet's flag bits.
    const auto flags = static_cast<std::uint32_t>(Channels[channel]);
    if (bytes.size() > kMtu &&
        (flags & (ENET_PACKET_FLAG_RELIABLE | ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT)) == 0 &&
        LogType != MasterServerLogType::Nothing)
    {
        LogUtils::Warning(
            "Warning: unreliable packet of {0} bytes exceeds the 1200-byte MTU; it is sent reliable and "
            "fragmented.",
            static_cast<std::uint64_t>(bytes.size()));
    }
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
    if (!packet)
    {
        LogUtils::Error("Could not make a packet of {0} bytes for the master server",
                        static_cast<std::uint64_t>(bytes.size()));
        return;
    }
    MasterServerOutgoingPacket outgoing;
    outgoing.Channel = channel;
    outgoing.Payload = packet;
    // Ownership moves into the queue; the worker passes the packet to ENet or destroys it.
    _worker.Outgoing.Enqueue(std::move(outgoing));
}

// Like the request methods below, returns the request's number at once; the outcome comes later
// through the callback of the same operation.
std::uint16_t MasterServerClient::TicketJoinGame(const Models::TicketJoinGameRequest& request)
{
    return SendRequest(MasterServerOperation::TicketJoinGame, request);
}
std::uint16_t MasterServerClient::CreateTicket(const Models::CreateTicketRequest& request)
{
    // The deadline moves out by the ticket's own waiting time.
    return SendRequest(MasterServerOperation::CreateTicket, request, request.SecondsToWait);
}
std::uint16_t MasterServerClient::GetTicket(const Models::GetTicketRequest& request)
{
    return SendRequest(MasterServerOperation::GetTicket, request);
}
std::uint16_t MasterServerClient::CreateGame(const Models::CreateGameRequest& request)
{
    return SendRequest(MasterServerOperation::CreateGame, request);
}
std::uint16_t MasterServerClient::RoomJoinGame(const Models::RoomJoinGameRequest& request)
{
    return SendRequest(MasterServerOperation::RoomJoinGame, request);
}
std::uint16_t MasterServerClient::CreateTicketAndJoinGame(const Models::CreateTicketRequest& request)
{
    // A random join waits for its match on top of the answer's own time.
    return SendRequest(MasterServerOperation::CreateTicketAndJoinGame, request, request.SecondsToWait);
}
std::uint16_t MasterServerClient::SendAuthenticate(const Models::AuthenticateRequest& request)
{
    return SendRequest(MasterServerOperation::Authenticate, request);
}
std::uint16_t MasterServerClient::SendEstablishEncryption(const Models::EstablishEncryptionRequest& request)
{
    return SendRequest(MasterServerOperation::EstablishEncryption, request);
}
std::uint16_t MasterServerClient::StopMatchMaking(const Models::StopMatchMakingRequest& request)
{
    return SendRequest(MasterServerOperation::StopMatchMaking, request);
}
std::uint16_t MasterServerClient::JoinLobby(const Models::JoinLobbyRequest& request)
{
    return SendRequest(MasterServerOperation::JoinLobby, request);
}
std::uint16_t MasterServerClient::LeaveLobby(const Models::LeaveLobbyRequest& request)
{
    return SendRequest(MasterServerOperation::LeaveLobby, request);
}

// Without values it asks for the type None and leaves the other fields at their defaults. The
// returned true says nothing about the login; that comes through OnAuthenticateResp.
bool MasterServerClient::OpAuthenticate(const AuthenticationValues* values)
{
    Models::AuthenticateRequest request;
    if (values)
    {
        request.AuthType = static_cast<std::int32_t>(values->AuthType);
        request.UserId = values->UserId;
        request.Params = values->AuthGetParameters;
    }
    else
    {
        request.AuthType = static_cast<std::int32_t>(CustomAuthenticationType::None);
    }
    SendAuthenticate(request);
    return true;
}

// The request number is not handed back, so the caller can only go by OnEstablishEncryptionResp.
void MasterServerClient::EstablishEncryption()
{
    SendEstablishEncryption(Models::EstablishEncryptionRequest{});
}

// --- dispatch ---

void MasterServerClient::Fail(std::uint16_t operation, std::uint16_t requestNr,
                              const MasterServerError& error)
{
    // The counterpart of Deliver: picks the callback from the operation and passes a null record.
    // ExpireAnswers and Dispatch both report through here.
    IMasterServerCallbacks& t = _targets;
    switch (operation)
    {
    case MasterServerOperation::TicketJoinGame:
        return t.OnTicketJoinGameResp(nullptr, requestNr, &error);
    case MasterServerOperation::CreateTicket:
        return t.OnCreateTicketResp(nullptr, requestNr, &error);
    case MasterServerOperation::GetTicket:
        return t.OnGetTicketResp(nullptr, requestNr, &error);
    case MasterServerOperation::CreateGame:
        return t.OnCreateGameResp(nullptr, requestNr, &error);
    case MasterServerOperation::RoomJoinGame:
        return t.OnRoomJoinGameResp(nullptr, requestNr, &error);
    case MasterServerOperation::CreateTicketAndJoinGame:
        return t.OnCreateTicketAndJoinGameResp(nullptr, requestNr, &error);
    case MasterServerOperation::Authenticate:
        return t.OnAuthenticateResp(nullptr, requestNr, &error);
    case MasterServerOperation::EstablishEncryption:
        return t.OnEstablishEncryptionResp(nullptr, requestNr, &error);
    case MasterServerOperation::StopMatchMaking:
        return t.OnStopMatchMakingResp(nullptr, requestNr, &error);
    case MasterServerOperation::JoinLobby:
        return t.OnJoinedLobbyResp(nullptr, requestNr, &error);
    case MasterServerOperation::LeaveLobby:
        return t.OnLeftLobbyResp(nullptr, requestNr, &error);
    case MasterServerOperation::UpdateRoomList:
        return t.OnUpdateRoomListResp(nullptr, requestNr, &error);
    default:
        return;
    }
}

template <class R>
void MasterServerClient::Deliver(std::uint16_t operation, std::uint16_t requestNr,
                                 std::span<const std::uint8_t> body,
                                 void (IMasterServerCallbacks::*callback)(const R*, std::uint16_t,
                                                                          const MasterServerError*))
{
    // R follows from the callback that Dispatch passes, so the operation's case decides which
    // record the body is read into.
    R record;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
    if (!Models::Deserialize(text, record, error))
    {
        // The request stays outstanding, so its time-out still reports it.
        LogUtils::Warning("Dropped the master server's answer to request {0} (operation {1}): {2}", requestNr,
                          operation, error);
        return;
    }
    // Removed before the callback, so a request that the callback sends is not affected.
    _outstanding.erase(requestNr);
    (_targets.*callback)(&record, requestNr, nullptr);
}

void MasterServerClient::Dispatch(std::span<const std::uint8_t> bytes)
{
    // The reads below count on these five bytes; the body after them may be empty.
    if (bytes.size() < kResponseHeader)
    {
        LogUtils::Warning("Dropped a master-server packet of {0} bytes: shorter than an answer header",
                          static_cast<std::uint64_t>(bytes.size()));
        return;
    }
    const std::uint16_t operation = ReadBigEndian16(bytes.data());
    const std::uint16_t requestNr = ReadBigEndian16(bytes.data() + 2);
    // Keeps unknown numbers from the switches; one range check is enough because the operation
    // numbers have no gaps.
    if (operation < MasterServerOperation::TicketJoinGame ||
        operation > MasterServerOperation::UpdateRoomList)
    {
        LogUtils::Warning("Dropped a master-server answer with unknown operation {0}", operation);
        return;
    }
    // Room lists come unasked; every other answer must answer a request still waiting for it.
    const auto waiting = _outstanding.find(requestNr);
    // The operation has to match as well as the number, because a number is used again after 65536
    // requests. An answer that comes after its time-out also ends here, so the request is not
    // reported twice.
    if (operation != MasterServerOperation::UpdateRoomList &&
        (waiting == _outstanding.end() || waiting->second.operation != operation))
    {
        LogUtils::Warning(
            "Ignored a master-server answer (operation {0}) to request {1}, which nothing waits for",
            operation, requestNr);
        return;
    }
    const std::span<const std::uint8_t> body = bytes.subspan(kResponseHeader);
    // The bytes 0, 10, 1, 2, 0 are a successful answer to request 258, operation 10, with an empty
    // body; a last byte of 1 would make it a failure with an empty text.
    if (bytes[4] != 0)
    {
        _outstanding.erase(requestNr);
        Fail(operation, requestNr,
             MasterServerError{std::string(reinterpret_cast<const char*>(body.data()), body.size()), false});
        return;
    }
    switch (operation)
    {
    case MasterServerOperation::TicketJoinGame:
        return Deliver(operation, requestNr, body, &IMasterServerCallbacks::OnTicketJoinGameResp);
    case MasterServerOperation::CreateTicket:
        return Deliver(operation, requestNr, body, &IMasterServerCallbacks::OnCreateTicketResp);
    case MasterServerOperation::GetTicket:
        return Deliver(operation, requestNr, body, &IMasterServerCallbacks::OnGetTicketResp);
    case MasterServerOperation::CreateGame:
        return Deliver(operation, requestNr, body, &IMasterServerCallbacks::OnCreateGameResp);
    case MasterServerOperation::RoomJoinGame:
        return Deliver(operation, requestNr, body, &IMasterServerCallbacks::OnRoomJoinGameResp);
    case MasterServerOperation::CreateTicketAndJoinGame:
        return Deliver(operation, requestNr, body, &IMasterServerCallbacks::OnCreateTicketAndJoinGameResp);
    case MasterServerOperation::Authenticate:
        return Deliver(operation, requestNr, body, &IMasterServerCallbacks::OnAuthenticateResp);
    case MasterServerOperation::EstablishEncryption:
        return Deliver(operation, requestNr, body, &IMasterServerCallbacks::OnEstablishEncryptionResp);
    case MasterServerOperation::StopMatchMaking:
        return Deliver(operation, requestNr, body, &IMasterServerCallbacks::OnStopMatchMakingResp);
    case MasterServerOperation::JoinLobby:
        return Deliver(operation, requestNr, body, &IMasterServerCallbacks::OnJoinedLobbyResp);
    case MasterServerOperation::LeaveLobby:
        return Deliver(operation, requestNr, body, &IMasterServerCallbacks::OnLeftLobbyResp);
    // Only UpdateRoomList is left here, since numbers out of range were refused above.
    default:
        return Deliver(operation, requestNr, body, &IMasterServerCallbacks::OnUpdateRoomListResp);
    }
}

} // namespace Corvid::Network
