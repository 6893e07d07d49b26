/*
 * Declares two abstract listeners without state, one for the chat session and its messages, the
 * other for voice recording and playback. Each report is pure virtual, so an implementer must
 * override even the ones it ignores; the listeners in MsgListenerEntity.h do that with empty
 * bodies or a plain true. Single messages and message lists arrive through overloads of one name,
 * told apart by reference and pointer.
 */
#pragma once
// The chat listener: text chat reports every sent and received message here, from whichever thread
// the chat service uses.
#include "backend/msgsdk/QuilloMessage.h"

#include <string>
#include <vector>

namespace QuilloMsgSDK
{

class IMXMsgCallback
{
public:
    virtual ~IMXMsgCallback() = default;

    virtual void OnInitResult(const RetValue& result) = 0;
    virtual bool OnReceiveMessage(int32_t channel, const QuilloMessage& message) = 0;
    // The list comes by pointer and may be null, so test it before reading; MsgListenerEntity
    // answers false for a null or empty list and queues nothing.
    virtual bool OnReceiveMessage(int32_t channel, const std::vector<QuilloMessage>* messages) = 0;
    virtual void OnConnectionStateChanged(ConnectionStatus status) = 0;
    virtual bool OnReceiveOldUserMessage(const std::vector<QuilloMessage>& messages) = 0;
    virtual bool OnReceiveOldGroupMessage(const std::string& groupId,
                                          const std::vector<QuilloMessage>& messages) = 0;
    virtual void OnReceivePushMessage(const MsgPacketData& packet) = 0;
    virtual void OnDataSendResponse(int32_t channel, const RetValue& result,
                                    const QuilloMessage& message) = 0;
    virtual void OnKicked() = 0;
    virtual void OnExpired() = 0;
};

// The recording listener.
class AudioRecordListener
{
public:
    virtual ~AudioRecordListener() = default;

    virtual void onRecordInitializationFailed() = 0;
    virtual void onRecordInitializationSucceed() = 0;
    virtual void onRecordInitializationCancelled() = 0;
    virtual void onAudioCoderInitializationFailed() = 0;
    virtual void onRecordFailed() = 0;
    virtual void onRecordStart() = 0;
    virtual void onRecordFinished(const std::string& localPath, int64_t length) = 0;
    virtual void onEndingRecord() = 0;
    virtual void onPlayBegin(const std::string& localPath) = 0;
    virtual void onPlayEnd(const std::string& localPath, bool isSuccess) = 0;
    virtual void onRmsChanged(int32_t rms) = 0;
};

} // namespace QuilloMsgSDK
