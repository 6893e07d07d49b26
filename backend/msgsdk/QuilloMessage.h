#pragma once
// The message SDK's records as the client's code sees them: the chat message with its bodies, the
// result of a call, the chat connection states and a packet of the message service.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QuilloMsgSDK
{

struct RetValue
{
    int32_t retCode = 0; // 0 = success
    std::string retMsg;
};

// Marker of the message bodies.
class QuilloMsgBody
{
public:
    virtual ~QuilloMsgBody() = default;
};

class TextBody final : public QuilloMsgBody
{
public:
    void setText(std::string text) { _text = std::move(text); }
    const std::string& getText() const { return _text; }
    void setContent(std::vector<uint8_t> content) { _content = std::move(content); }
    const std::vector<uint8_t>& getContent() const { return _content; }

private:
    std::string _text;
    std::vector<uint8_t> _content;
};

class AudioBody final : public QuilloMsgBody
{
public:
    void setUrl(std::string url) { _url = std::move(url); }
    const std::string& getUrl() const { return _url; }
    void setLength(int64_t length) { _length = length; }
    int64_t getLength() const { return _length; }
    void setContent(std::vector<uint8_t> content) { _content = std::move(content); }
    const std::vector<uint8_t>& getContent() const { return _content; }

private:
    std::string _url;
    int64_t _length = 0;
    std::vector<uint8_t> _content;
};

class CustomBody final : public QuilloMsgBody
{
public:
    void setTips(std::string tips) { _tips = std::move(tips); }
    const std::string& getTips() const { return _tips; }
    void setData(std::vector<uint8_t> data) { _byteData = std::move(data); }
    const std::vector<uint8_t>& getData() const { return _byteData; }

private:
    std::string _tips;
    std::vector<uint8_t> _byteData;
};

struct QuilloMessage
{
    int64_t msgId = 0;
    int64_t msgSeq = 0;
    int32_t sentTime = 0;
    std::string from;
    std::string to;
    std::shared_ptr<QuilloMsgBody> body;
    int32_t bodyType = 0;
};

enum class ConnectionStatus : int32_t
{
    Disconnected = 0,
    Connecting = 1,
    Connected = 2,
    Logining = 3,
    Logined = 4,
    Expired = 103,
    Kick = 104,
};

// A packet of the message service.
struct MsgPacketData
{
    int32_t seqNo = 0;
    int32_t responseSize = 0;
    std::vector<uint8_t> data;
    bool hasData = false;
    std::string command;
    int32_t gwCode = 0;
    int32_t bizCode = 0;
    std::string gwErrorMsg;
    bool isPushPacket = false;
};

} // namespace QuilloMsgSDK
