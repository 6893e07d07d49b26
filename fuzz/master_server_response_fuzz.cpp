// Master-server answers: the input is one packet (operation, request number, failure flag, body). A
// request of that operation waits first, so every kind of answer is decoded, not only the unasked room
// list; the top bit of the request number keeps the number as sent (an answer nothing waits for). A
// decoded record reaches the callback target, and its text decodes to the same text again. The whole
// input after its first byte is also read as one of the records directly (the first byte picks which).
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/services/Log.h"
#include "fuzz/FuzzInput.h"
#include "net/room/master/MasterServerClient.h"

using namespace Corvid::Network;

namespace
{

// A text that does not decode is an ordinary outcome and ends the check. One that decodes must
// reach a fixed point: its written form has to decode, and writing that result must give the same
// characters.
template <class R> void RoundTrip(std::string_view text)
{
    R record;
    std::string error;
    if (!Models::Deserialize(text, record, error))
        return;
    // The input itself is never compared, because it may spell the same record differently, for
    // example with other spacing. The first writing is the reference for the second.
    const std::string written = Models::Serialize(record);
    R again;
    FUZZ_CHECK(Models::Deserialize(written, again, error));
    FUZZ_CHECK(Models::Serialize(again) == written);
}

// Counts the answer callbacks run for the current input. Written raises it, and the entry point
// clears it before the request goes out and reads it after the dispatch.
int g_answers = 0;

// Shared end of the answer callbacks. A null record stands for a failed request and must come with
// an error; a record must come without one.
template <class R> void Written(const R* record, const MasterServerError* error)
{
    // Counted before the checks and before the early return, so a failure answer counts as an
    // answer too.
    ++g_answers;
    // Exactly one of the two.
    FUZZ_CHECK((record == nullptr) != (error == nullptr));
    // A failure carries no record, so there is nothing to write back.
    if (record == nullptr)
        return;
    const std::string written = Models::Serialize(*record);
    R again;
    std::string why;
    FUZZ_CHECK(Models::Deserialize(written, again, why));
    FUZZ_CHECK(Models::Serialize(again) == written);
}

// Passes each answer, whatever its record type, to Written. The request number is ignored here;
// whether the request was settled is checked through the client's outstanding count.
class CheckingTarget final : public IMasterServerCallbacks
{
public:
    // Connection events carry no record and leave the count alone.
    void OnMasterServerConnected() override {}
    void OnMasterServerDisconnected(std::uint8_t) override {}
    void OnAuthenticateResp(const Models::TokenUserInfo* r, std::uint16_t,
                            const MasterServerError* e) override
    {
        Written(r, e);
    }
    void OnEstablishEncryptionResp(const Models::EstablishEncryptionResp* r, std::uint16_t,
                                   const MasterServerError* e) override
    {
        Written(r, e);
    }
    void OnTicketJoinGameResp(const Models::RoomAllocationExtended* r, std::uint16_t,
                              const MasterServerError* e) override
    {
        Written(r, e);
    }
    void OnRoomJoinGameResp(const Models::RoomAllocationExtended* r, std::uint16_t,
                            const MasterServerError* e) override
    {
        Written(r, e);
    }
    void OnCreateGameResp(const Models::RoomAllocationExtended* r, std::uint16_t,
                          const MasterServerError* e) override
    {
        Written(r, e);
    }
    void OnGetTicketResp(const Models::Ticket* r, std::uint16_t, const MasterServerError* e) override
    {
        Written(r, e);
    }
    void OnCreateTicketResp(const Models::Ticket* r, std::uint16_t, const MasterServerError* e) override
    {
        Written(r, e);
    }
    void OnCreateTicketAndJoinGameResp(const Models::RoomAllocationExtended* r, std::uint16_t,
                                       const MasterServerError* e) override
    {
        Written(r, e);
    }
    void OnStopMatchMakingResp(const Models::StopMatchMakingResponse* r, std::uint16_t,
                               const MasterServerError* e) override
    {
        Written(r, e);
    }
    void OnJoinedLobbyResp(const Models::JoinLobbyResponse* r, std::uint16_t,
                           const MasterServerError* e) override
    {
        Written(r, e);
    }
    void OnLeftLobbyResp(const Models::LeaveLobbyResponse* r, std::uint16_t,
                         const MasterServerError* e) override
    {
        Written(r, e);
    }
    // The room list needs no request: Ask gives no number for it, so this callback raises the
    // count without leading to the outstanding check.
    void OnUpdateRoomListResp(const Models::RoomInfoListResponse* r, std::uint16_t,
                              const MasterServerError* e) override
    {
        Written(r, e);
    }
};

// Sends the request the answer's operation answers; its number, or none for the room list.
std::optional<std::uint16_t> Ask(MasterServerClient& client, std::uint16_t operation)
{
    namespace Op = Corvid::Network;
    // The operation comes straight from two input bytes, so it can hold any 16-bit value. Values
    // without a case send nothing and give no number. The requests carry default records, since
    // only the answer is under test.
    switch (operation)
    {
    case Op::MasterServerOperation::TicketJoinGame:
        return client.TicketJoinGame({});
    case Op::MasterServerOperation::CreateTicket:
        return client.CreateTicket({});
    case Op::MasterServerOperation::GetTicket:
        return client.GetTicket({});
    case Op::MasterServerOperation::CreateGame:
        return client.CreateGame({});
    case Op::MasterServerOperation::RoomJoinGame:
        return client.RoomJoinGame({});
    case Op::MasterServerOperation::CreateTicketAndJoinGame:
        return client.CreateTicketAndJoinGame({});
    case Op::MasterServerOperation::Authenticate:
        return client.SendAuthenticate(Models::AuthenticateRequest{});
    case Op::MasterServerOperation::EstablishEncryption:
        return client.SendEstablishEncryption({});
    case Op::MasterServerOperation::StopMatchMaking:
        return client.StopMatchMaking({});
    case Op::MasterServerOperation::JoinLobby:
        return client.JoinLobby({});
    case Op::MasterServerOperation::LeaveLobby:
        return client.LeaveLobby({});
    default:
        return std::nullopt;
    }
}

// Builds a packet in the layout the entry point reads: operation with the high byte first, two
// bytes of request number, the failure flag, then the body. Operation 0x0102 would start 01 02 00
// 00 00. The zero number is a placeholder that the entry point replaces with the real one.
template <class R> FuzzSupport::Seed Answer(const char* name, std::uint16_t operation, const R& record)
{
    const std::string body = Models::Serialize(record);
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(operation >> 8),
                                    static_cast<std::uint8_t>(operation), 0, 0, 0};
    bytes.insert(bytes.end(), body.begin(), body.end());
    return {name, bytes};
}

std::vector<FuzzSupport::Seed> Seeds()
{
    namespace Op = Corvid::Network;
    using M = Op::MasterServerOperation;
    // Filled from text so that the allocation seeds hold nested records with values; the other
    // seeds use default records. The check stops the run if this text no longer decodes.
    Models::RoomAllocationExtended allocation;
    std::string error;
    FUZZ_CHECK(Models::Deserialize(R"({"roomAllocation":{"roomName":"r"},"gameServer":{"port":"5"}})",
                                   allocation, error));
    std::vector<FuzzSupport::Seed> seeds{
        Answer("ticket_join_game", M::TicketJoinGame, allocation),
        Answer("create_ticket", M::CreateTicket, Models::Ticket{}),
        Answer("get_ticket", M::GetTicket, Models::Ticket{}),
        Answer("create_game", M::CreateGame, allocation),
        Answer("room_join_game", M::RoomJoinGame, allocation),
        Answer("create_ticket_and_join_game", M::CreateTicketAndJoinGame, allocation),
        Answer("authenticate", M::Authenticate, Models::TokenUserInfo{}),
        Answer("establish_encryption", M::EstablishEncryption, Models::EstablishEncryptionResp{}),
        Answer("stop_matchmaking", M::StopMatchMaking, Models::StopMatchMakingResponse{}),
        Answer("join_lobby", M::JoinLobby, Models::JoinLobbyResponse{}),
        Answer("leave_lobby", M::LeaveLobby, Models::LeaveLobbyResponse{}),
        Answer("room_list", M::UpdateRoomList, Models::RoomInfoListResponse{})};
    // A failure answer, and an answer nothing waits for.
    seeds.push_back({"create_game_failed", {0, M::CreateGame, 0, 0, 1, 'n', 'o'}});
    FuzzSupport::Seed unasked = Answer("unasked_create_game", M::CreateGame, allocation);
    // Byte 2 is the high byte of the request number. With its top bit set the number stays 0x8000
    // and is not replaced by the one Ask returned.
    unasked.second[2] = 0x80;
    seeds.push_back(unasked);
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The function is handed over uncalled, so no seed is built at this point.
    FuzzSupport::WriteSeedsIfAsked(Seeds);
    Engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy, because the request number is patched below and the fuzzer's own input must stay
    // unchanged.
    std::vector<std::uint8_t> packet(data, data + size);
    {
        // A fresh link per input: what waits and what it queued to send go with it.
        MasterServerClient client;
        CheckingTarget target;
        client.AddCallbackTarget(&target);
        // Must be cleared for each input: a count left from an earlier one would demand that an
        // unanswered request be settled.
        g_answers = 0;
        std::optional<std::uint16_t> number;
        // Operation and number take four bytes. A shorter packet sends no request but is still
        // dispatched as it is.
        if (packet.size() >= 4)
        {
            const auto operation = static_cast<std::uint16_t>((packet[0] << 8) | packet[1]);
            number = Ask(client, operation);
            // With number 5 and byte 2 at 0x12, bytes 2 and 3 become 00 05, so the answer matches
            // the waiting request. With byte 2 at 0x92 both bytes stay as they came.
            if (number && (packet[2] & 0x80) == 0)
            {
                packet[2] = static_cast<std::uint8_t>(*number >> 8);
                packet[3] = static_cast<std::uint8_t>(*number);
            }
        }
        client.Dispatch(packet);
        // An answered request waits no more.
        if (number && g_answers > 0)
            FUZZ_CHECK(client.OutstandingCount() == 0);
    }
    // An empty input has been dispatched by now, but has no first byte to pick a record.
    if (size < 1)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    // The same byte was the operation's high byte above. Here 13 gives 13 % 8 = 5, an
    // EstablishEncryptionRequest read from the text after it.
    switch (data[0] % 8)
    {
    case 0:
        RoundTrip<Models::RoomAllocationExtended>(text);
        break;
    case 1:
        RoundTrip<Models::Ticket>(text);
        break;
    case 2:
        RoundTrip<Models::TokenUserInfo>(text);
        break;
    case 3:
        RoundTrip<Models::RoomInfoListResponse>(text);
        break;
    case 4:
        RoundTrip<Models::StopMatchMakingResponse>(text);
        break;
    case 5:
        // This record and the two below reach no callback of the target, so only this direct
        // reading covers them.
        RoundTrip<Models::EstablishEncryptionRequest>(text);
        break;
    case 6:
        RoundTrip<Models::CreateTicketRequest>(text);
        break;
    default:
        RoundTrip<Models::AssignmentResult>(text);
        break;
    }
    return 0;
}
