/*
 * Stands in for both neighbours of a channel, so a test can read back what the channel did. The
 * transport keeps the frames it was sent, and the host lists session events in call order and
 * error codes apart from them. ReadFrame turns a kept frame into its envelope using
 * ChannelEntity's current static key and switch, which must therefore be the ones the frame was
 * written with.
 */
#pragma once
// Test doubles of the channels' connection and manager, and frame helpers, for the gateway tests.
#include "backend/gateway/ChannelEntity.h"
#include "backend/gateway/IChannelHost.h"
#include "backend/gateway/IGatewayTransport.h"
#include "protocol/MsgHelper.h"
#include "protocol/proto/packet.msg.h"

#include <functional>
#include <string>
#include <vector>

namespace HalberdTransport::Testing
{

// The key the tests share with their gateway; never a deployment's.
inline constexpr const char* TestKey = "tK3y!7q";

// Starts out connected. Disconnect just counts: it neither clears the connected flag nor raises an
// event, so a test that needs either does it itself.
class FakeTransport final : public IGatewayTransport
{
public:
    bool connected = true;
    int disconnects = 0;
    std::vector<std::vector<uint8_t>> sent;

    bool IsConnected() const override { return connected; }
    void Send(int32_t channel, std::span<const uint8_t> bytes) override
    {
        (void)channel;
        // Copies the bytes, since the span is borrowed from the caller. Empty and very long
        // messages are recorded like others.
        if (connected)
            sent.emplace_back(bytes.begin(), bytes.end());
    }
    void Disconnect() override { ++disconnects; }
};

class FakeHost final : public IChannelHost
{
public:
    uint64_t userId = 0;
    std::string key;
    std::string token;
    std::vector<std::string> events;
    std::vector<int32_t> errors;
    bool expiredSubscribed = true;
    std::function<void()> onReset;

    uint64_t UserId() const override { return userId; }
    const std::string& SecurityKey() const override { return key; }
    const std::string& SecurityToken() const override { return token; }
    void RaiseKicked() override { events.push_back("Kicked"); }
    void RaiseExpired() override { events.push_back("Expired"); }
    bool HasExpiredSubscribers() const override { return expiredSubscribed; }
    void RaiseDisconnect() override { events.push_back("Disconnect"); }
    void RaiseReConnected() override { events.push_back("ReConnected"); }
    void InvokeNetError(const NetErrorCode& error) override { errors.push_back(error.Code); }
    void ResetConnect() override
    {
        // Recorded before the hook runs, so whatever the hook raises comes later in the list.
        events.push_back("ResetConnect");
        if (onReset)
            onReset();
    }
};

// The envelope of a frame the client wrote.
inline FrameworkHotfix::MsgPtr<Halberd::Packet::CGLMessage> ReadFrame(std::vector<uint8_t> frame)
{
    std::vector<uint8_t> inflated;
    std::span<const uint8_t> body;
    auto envelope = FrameworkHotfix::MsgHelper::Acquire<Halberd::Packet::CGLMessage>();
    if (ChannelEntity::DecryptDeCompress(frame, inflated, body) != ChannelEntity::DecodeResult::Ok ||
        envelope->MergeFrom(body) != Quillo::Google::Protobuf::ParseError::None)
        return nullptr;
    return envelope;
}

// A view into the string, which must outlive it; a temporary lasts just to the end of the full
// expression.
inline std::span<const uint8_t> Bytes(const std::string& text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

} // namespace HalberdTransport::Testing
