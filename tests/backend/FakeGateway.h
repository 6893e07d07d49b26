#pragma once
// A stand-in for the backend gateway, for tests only: a WebSocket server on 127.0.0.1 (ws, or wss with
// a certificate made at start that clients trust through CaFile) that speaks the gateway's frames
// (flag byte, XOR with the shared key, gzip) and envelopes. What it answers is scripted: the login and
// heartbeat replies on or off, the re-login accepted, refused or unanswered, and other routes echoed
// (at once, or held back until the test lets them go).
// Tests push a kick, an unparsable, gzip, inflation-bomb or oversized frame, or drop the connection.
// Everything it receives is recorded. It runs on its own thread and never touches the message pools.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvid::Testing
{

class FakeGateway
{
public:
    enum class Relogin : int32_t
    {
        Accept = 0, // result 0
        Refuse = 1, // result 1
        Silent = 2, // no answer
    };

    struct Received
    {
        int32_t connection = 0; // 1 for the first connection
        std::string route;
        uint32_t seqId = 0;
        std::string payload;
        uint8_t flag = 0;
    };

    explicit FakeGateway(std::string key);
    ~FakeGateway();
    FakeGateway(const FakeGateway&) = delete;
    FakeGateway& operator=(const FakeGateway&) = delete;

    bool Start(bool secure, std::string* error = nullptr);
    void Stop();
    // "wss://127.0.0.1:<port>/gate" (or ws).
    std::string Url() const;
    uint16_t Port() const { return _port; }
    const std::string& CaFile() const { return _caFile; }

    void SetAnswerLogin(bool answer);
    void SetAnswerHeartbeat(bool answer);
    void SetRelogin(Relogin relogin);
    // Answers on the route are kept back (a slow backend) until ReleaseAnswers sends them to the
    // connections they belong to; an empty route keeps nothing back.
    void HoldAnswers(const std::string& route);
    void ReleaseAnswers();

    // To the newest connection; a push has number 0.
    void Push(const std::string& route, const std::string& payload, bool gzip = false);
    void PushKick();
    void SendRaw(std::vector<uint8_t> frame);
    void SendUnparsable();
    // A gzip body that inflates to more than 1 MiB.
    void SendBomb();
    // A frame of 64,513 bytes.
    void SendOversized();
    // Closes the newest connection without a close frame.
    void DropConnection();

    std::vector<Received> Requests(const std::string& route = "") const;
    int32_t Connections() const;
    // Connections that are open now.
    int32_t OpenConnections() const;

    // The frame the gateway writes for an envelope (flag 2, or 3 with gzip).
    static std::vector<uint8_t> Frame(const std::string& key, const std::string& route, uint32_t seqId,
                                      const std::string& payload, bool gzip);

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
    std::string _key;
    uint16_t _port = 0;
    bool _secure = false;
    std::string _caFile;
};

} // namespace Corvid::Testing
