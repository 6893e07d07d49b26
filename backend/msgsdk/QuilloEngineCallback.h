#pragma once
// The voice listener that the voice manager reports to, and the records it carries.
#include "backend/msgsdk/QuilloMessage.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace QuilloMsgSDK
{

class Message
{
public:
    void setObj(std::string obj) { _obj = std::move(obj); }
    const std::string& getObj() const { return _obj; }

private:
    std::string _obj;
};

class Speaker
{
public:
    void setSpeakerUid(std::string uid) { _speakerGuid = std::move(uid); }
    const std::string& getSpeakerUid() const { return _speakerGuid; }
    void setVolume(int64_t volume) { _speakerVolume = volume; }
    int64_t getVolume() const { return _speakerVolume; }

private:
    std::string _speakerGuid;
    int64_t _speakerVolume = 0;
};

using SpeakerList = std::vector<Speaker>;
using SpeakersAction = std::function<void(const SpeakerList& speakers)>;

class QuilloEngineCallback
{
public:
    virtual ~QuilloEngineCallback() = default;

    virtual void onJoinRes(const Message& message) = 0;
    virtual void onWriteLog(const Message& message) = 0;
    // The remote user's numeric id as decimal text.
    virtual void onUserJoin(const std::string& gUid) = 0;
    // Empty when the local user left the channel.
    virtual void onUserLeave(const std::string& gUid) = 0;
    virtual void onSpeakers(const SpeakerList& speakers, const SpeakersAction& call) = 0;
    virtual void onUserMute(const std::string& gUid, bool isMute) = 0;
    virtual void onJoinConferenceFailed(const RetValue& result) = 0;
};

} // namespace QuilloMsgSDK
