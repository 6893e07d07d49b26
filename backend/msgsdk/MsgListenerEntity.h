/*
 * Defines concrete listeners whose public std::function fields the script side fills in. The chat
 * and conference listeners queue most of their reports for the main thread, whereas the init
 * listener and SendListener call their delegates directly on the calling thread. Reports that
 * nobody needs have empty bodies, or return true where the interface wants an answer. No field has
 * a lock, so set each one on the thread that reads it, or before reports begin.
 */
#pragma once
// The callback objects of the facade. MsgListenerEntity and QuilloVoipCallbackEntity take the chat
// and voice reports on the services' threads and hand them to the main thread (AsyncSystem), where
// the callbacks that the script assembly set are read and raised; unset callbacks are skipped.
// VoipMsgListenerEntity, SendListener and AudioListenerEntity serve the script assembly only.
#include "backend/msgsdk/IMXMsgCallback.h"
#include "backend/msgsdk/QuilloEngineCallback.h"

#include <functional>
#include <string>
#include <vector>

namespace QuilloMsgSDK
{

class MsgListenerEntity final : public IMXMsgCallback
{
public:
    // Single messages and lists have separate callbacks; setting one does not cover the other, and
    // a list is never split into single calls.
    std::function<void(int32_t channel, const QuilloMessage& message)> OnReceiveMsg;
    std::function<void(int32_t channel, const std::vector<QuilloMessage>& messages)> OnReceiveListedMsg;
    // Raised both by OnKicked and by a Kick connection state, so a service that reports both
    // raises it twice.
    std::function<void()> Kicked;
    // Raised by OnExpired and by an init result carrying the Expired code.
    std::function<void()> Expired;
    std::function<void()> Disconnected;
    std::function<void()> Connected;

    void OnInitResult(const RetValue& result) override;
    bool OnReceiveMessage(int32_t channel, const QuilloMessage& message) override;
    bool OnReceiveMessage(int32_t channel, const std::vector<QuilloMessage>* messages) override;
    void OnConnectionStateChanged(ConnectionStatus status) override;
    // Old messages are answered with true and dropped: nothing is queued and no callback is
    // raised.
    bool OnReceiveOldUserMessage(const std::vector<QuilloMessage>&) override { return true; }
    bool OnReceiveOldGroupMessage(const std::string&, const std::vector<QuilloMessage>&) override
    {
        return true;
    }
    void OnReceivePushMessage(const MsgPacketData& packet) override;
    void OnDataSendResponse(int32_t, const RetValue&, const QuilloMessage&) override {}
    void OnKicked() override;
    void OnExpired() override;

private:
    // Hands over raising the callback in `field` as it is when the entry runs.
    void HandOver(std::function<void()> MsgListenerEntity::*field);
};

// Passes on the init result and nothing else; the other reports are accepted and ignored.
class VoipMsgListenerEntity final : public IMXMsgCallback
{
public:
    using InitResult = std::function<void(bool success, const std::string& message)>;

    // Replaces the former delegate. Set it before init is started, because a result that arrives
    // with none set is dropped, not kept for later.
    void setInitDelegate(InitResult result) { mInitResultDelegate = std::move(result); }

    // On the calling thread.
    void OnInitResult(const RetValue& result) override;
    bool OnReceiveMessage(int32_t, const QuilloMessage&) override { return true; }
    bool OnReceiveMessage(int32_t, const std::vector<QuilloMessage>*) override { return true; }
    void OnConnectionStateChanged(ConnectionStatus) override {}
    bool OnReceiveOldUserMessage(const std::vector<QuilloMessage>&) override { return true; }
    bool OnReceiveOldGroupMessage(const std::string&, const std::vector<QuilloMessage>&) override
    {
        return true;
    }
    void OnReceivePushMessage(const MsgPacketData&) override {}
    void OnDataSendResponse(int32_t, const RetValue&, const QuilloMessage&) override {}
    void OnKicked() override {}
    void OnExpired() override {}

private:
    InitResult mInitResultDelegate;
};

// Pairs a success and a failure callback for one request. It does not record that an answer came,
// so each onRsponse or onFailed call raises its callback again.
class SendListener
{
public:
    using Success = std::function<void(const MsgPacketData& response)>;
    using Failure = std::function<void(int32_t errCode, const std::string& errMsg)>;

    SendListener() = default;
    SendListener(Success success, Failure failure)
        : onSuccess(std::move(success)), onFailure(std::move(failure))
    {
    }
    // Replaces both callbacks together; passing an empty one silences that outcome.
    void setDelegate(Success success, Failure failure)
    {
        onSuccess = std::move(success);
        onFailure = std::move(failure);
    }

    // Const because it only calls the stored function; an unset one makes this a no-op.
    void onRsponse(const MsgPacketData& response) const
    {
        if (onSuccess)
            onSuccess(response);
    }
    void onFailed(int32_t errCode, const std::string& errMsg) const
    {
        if (onFailure)
            onFailure(errCode, errMsg);
    }

    Success onSuccess;
    Failure onFailure;
};

// Acts on three voice reports, namely join, leave and speakers; the rest are ignored, including a
// failed join.
class QuilloVoipCallbackEntity final : public QuilloEngineCallback
{
public:
    // Raised for a user joining, through onUserJoin; the result of one's own join (onJoinRes) does
    // not raise it.
    std::function<void()> OnJoinConference;
    std::function<void()> OnLevelConference;

    void onJoinRes(const Message&) override {}
    void onWriteLog(const Message&) override {}
    void onUserJoin(const std::string& gUid) override;
    void onUserLeave(const std::string& gUid) override;
    // Logs the count, then calls `call` at once, on the reporting thread.
    void onSpeakers(const SpeakerList& speakers, const SpeakersAction& call) override;
    void onUserMute(const std::string&, bool) override {}
    void onJoinConferenceFailed(const RetValue&) override {}
};

// Ignores each recording and playback report, for places where a listener object is required but
// nothing has to react.
class AudioListenerEntity final : public AudioRecordListener
{
public:
    void onRecordInitializationFailed() override {}
    void onRecordInitializationSucceed() override {}
    void onRecordInitializationCancelled() override {}
    void onAudioCoderInitializationFailed() override {}
    void onRecordFailed() override {}
    void onRecordStart() override {}
    void onRecordFinished(const std::string&, int64_t) override {}
    void onEndingRecord() override {}
    void onPlayBegin(const std::string&) override {}
    void onPlayEnd(const std::string&, bool) override {}
    void onRmsChanged(int32_t) override {}
};

} // namespace QuilloMsgSDK
