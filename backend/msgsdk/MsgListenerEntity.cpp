/*
 * Moves chat and voice reports from the services' threads to the main thread. Each report copies
 * what it needs into an AsyncSystem entry, and the entry reads the script's callback only when it
 * runs, so a callback set or cleared in between takes effect. The entries that raise a member
 * callback hold a bare this, so the listener must outlive whatever it has queued. Two reports skip
 * the queue and call at once: the voice listener's init result and the speaker list.
 */
#include "backend/msgsdk/MsgListenerEntity.h"

#include "backend/msgsdk/AsyncSystem.h"
#include "backend/msgsdk/QuilloMsgDic.h"
#include "engine/services/Log.h"

#include <optional>

namespace QuilloMsgSDK
{
using FrameWork::AsyncSystem;

// Takes a pointer to the member, not the callback's value, so one helper serves the four callbacks
// without arguments and the field is first read on the main thread.
void MsgListenerEntity::HandOver(std::function<void()> MsgListenerEntity::*field)
{
    AsyncSystem::AddCall(
        [this, field]
        {
            // Calls a copy, so a callback that replaces or clears its own field does not destroy
            // the function being run.
            if (const std::function<void()> callback = this->*field)
                callback();
        });
}

void MsgListenerEntity::OnInitResult(const RetValue& result)
{
    // Init results share the number space of ConnectionStatus here. Expired is the one code acted
    // on; success and other failures raise nothing.
    if (result.retCode == static_cast<int32_t>(ConnectionStatus::Expired))
        HandOver(&MsgListenerEntity::Expired);
}

bool MsgListenerEntity::OnReceiveMessage(int32_t channel, const QuilloMessage& message)
{
    AsyncSystem::AddCall(
        [this, channel, message]
        {
            if (const auto callback = OnReceiveMsg)
                callback(channel, message);
        },
        AsyncSystem::Kind::ChatMessage);
    // True means the message was queued, not that a callback took it.
    return true;
}

bool MsgListenerEntity::OnReceiveMessage(int32_t channel, const std::vector<QuilloMessage>* messages)
{
    if (messages == nullptr || messages->empty())
        return false;
    // The whole vector is copied into the entry, since the caller's list may be gone by the time
    // it runs.
    AsyncSystem::AddCall(
        [this, channel, list = *messages]
        {
            if (const auto callback = OnReceiveListedMsg)
                callback(channel, list);
        },
        AsyncSystem::Kind::ChatMessage);
    return true;
}

void MsgListenerEntity::OnConnectionStateChanged(ConnectionStatus status)
{
    switch (status)
    {
    case ConnectionStatus::Disconnected:
        HandOver(&MsgListenerEntity::Disconnected);
        break;
    case ConnectionStatus::Connected:
        HandOver(&MsgListenerEntity::Connected);
        break;
    case ConnectionStatus::Kick:
        HandOver(&MsgListenerEntity::Kicked);
        break;
    // Other states, Expired among them, raise nothing here; expiry arrives through OnInitResult
    // and OnExpired.
    default:
        break;
    }
}

void MsgListenerEntity::OnReceivePushMessage(const MsgPacketData& packet)
{
    // The sender may reuse its buffer once the report returns.
    std::optional<std::vector<uint8_t>> data;
    if (packet.hasData)
        data = packet.data;
    // The handler is looked up by command on the main thread when the entry runs; an unknown
    // command or an empty handler drops the packet. A packet without data reaches the handler as
    // nullopt, while one with zero bytes of data arrives as an empty vector.
    AsyncSystem::AddCall(
        [command = packet.command, data = std::move(data)]
        {
            if (const QuilloMsgDic::Handler* handler = QuilloMsgDic::TryGetType(command); handler && *handler)
                (*handler)(data);
        });
}

void MsgListenerEntity::OnKicked()
{
    HandOver(&MsgListenerEntity::Kicked);
}

void MsgListenerEntity::OnExpired()
{
    HandOver(&MsgListenerEntity::Expired);
}

void VoipMsgListenerEntity::OnInitResult(const RetValue& result)
{
    if (!mInitResultDelegate)
        return;
    // A code of 0 reports (true, ""), dropping any text; another code, say 5 with "timeout",
    // reports (false, "timeout").
    if (result.retCode != 0)
        mInitResultDelegate(false, result.retMsg);
    else
        mInitResultDelegate(true, "");
}

void QuilloVoipCallbackEntity::onUserJoin(const std::string&)
{
    // Read on the main thread, where the script assembly sets it.
    AsyncSystem::AddCall(
        [this]
        {
            if (const auto callback = OnJoinConference)
                callback();
        });
}

// The user's id is dropped, as it is for a join: the callback learns that someone left, not who.
void QuilloVoipCallbackEntity::onUserLeave(const std::string&)
{
    AsyncSystem::AddCall(
        [this]
        {
            if (const auto callback = OnLevelConference)
                callback();
        });
}

void QuilloVoipCallbackEntity::onSpeakers(const SpeakerList& speakers, const SpeakersAction& call)
{
    Engine::Log::Info("ShowSpeakerUid  QuilloVoipCallbackEntity onSpeakers speakers count " +
                      std::to_string(speakers.size()));
    if (call)
        call(speakers);
}

} // namespace QuilloMsgSDK
