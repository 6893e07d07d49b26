#pragma once
// An HTTPS stand-in for the backend battle API, the hosting service's token issuer, the session store
// and the matchmaker's backfill calls, for tests only. It listens on 127.0.0.1 on a port the kernel
// chooses, with a certificate authority and a server certificate made at start; clients trust it by
// the CA file it writes (CaFile). Every request is recorded. A path can be given a fault: silence, a
// delay, a 500 with an HTML page, an empty 200, a close in the middle of the reply or an oversized
// body.
//
// Connections are served on their own threads; the answers are computed on the main thread (through
// Engine::MainThreadQueue) because the backend messages and their pools are main-thread only, so the
// main thread must keep running frames (or draining the queue) while it waits for a reply.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Corvid::Testing
{

// A certificate authority and a server certificate for 127.0.0.1 signed by it, made afresh (PEM).
struct TestCertificates
{
    std::string caCert;
    std::string serverCert;
    std::string serverKey;
};
std::optional<TestCertificates> MakeTestCertificates();
// Writes `caCert` to a fresh file named `prefix` + six random characters. `path` names the file whenever
// one was made, so that the caller removes it even after a failed write.
bool WriteCaFile(const std::string& caCert, const std::string& prefix, std::string& path);

class TestBackend
{
public:
    static constexpr const char* BattlePrefix = "/halberd/outcombat/s/battle/";
    static constexpr const char* VersionCheckPath = "/access/versioncheck";
    static constexpr size_t OversizedBytes = (1u << 20) + 4096;

    enum class Fault : int32_t
    {
        None = 0,
        Silence,       // reads the request and never answers
        Delay,         // answers after delaySeconds
        Html500,       // status 500 with an HTML page
        Empty200,      // status 200 with no body
        CloseMidReply, // the head and part of the body, then the connection closes
        Oversized,     // status 200 with a body over 1 MiB
    };

    struct Recorded
    {
        std::string method;
        std::string path;
        // The raw query text after "?", empty without one.
        std::string query;
        // Lower-case header names.
        std::map<std::string, std::string> headers;
        std::string body;
        std::chrono::steady_clock::time_point at;
    };

    struct Reply
    {
        int32_t status = 200;
        std::string contentType = "application/json";
        std::string body;
    };

    // One user the backend knows: a bot of battle init, or the user behind a good token.
    struct User
    {
        uint64_t uid = 0;
        std::string nickname;
        uint32_t roleId = 1;
        std::vector<uint32_t> clothes;
        uint64_t teamId = 0;
    };

    struct Scenario
    {
        uint64_t conferenceId = 7001;
        // Battle init answers with the first aiAmount bots (all of them when there are fewer).
        std::vector<User> bots;
        // User join: a good token gives the user; any other token gives retCode 1.
        std::map<std::string, User> tokens;
        // Level init: each requested camp gets levelConferenceBase + its camp id.
        uint64_t levelConferenceBase = 8000;

        // Token issuer: the signature is checked with these; a bad one is answered 403.
        std::string accessKey;
        std::string secretKey;
        std::string region = "eu-west-1";
        std::string service = "s3";
        std::string issuedToken = "test-backfill-token";
        // Session store: {"MatchProperties": matchProperties} for any hosting uuid.
        nlohmann::json matchProperties = nlohmann::json::object();
        // Backfill: the created ticket's id, and the approvals answers in order (the last repeats;
        // none: the ticket without assignment).
        std::string ticketId = "ticket-1";
        std::vector<nlohmann::json> approvals;
        bool refuseUpdate = false;

        // Version check ("/access/versioncheck"): {"StatusCode", "SubmitState": 0, "UpdateUrl",
        // "GateList": one {"GateName", "GateUrl"} per gate}.
        int32_t versionStatusCode = 0;
        std::string updateUrl = "https://update.backend.invalid/";
        std::vector<std::string> gateUrls;

        // The chat service's history ("/v2/project/<app>/chat/message/history/query"): the query is
        // answered with a location whose last segment is historyRequestId, and a GET of the query path
        // followed by "/" and that segment with {"result", "code", "messages": chatHistory}.
        std::string historyResult = "success";
        std::string historyRequestId = "history-1";
        std::vector<nlohmann::json> chatHistory;
    };

    TestBackend();
    ~TestBackend();
    TestBackend(const TestBackend&) = delete;
    TestBackend& operator=(const TestBackend&) = delete;

    // Makes the certificates, writes the CA file and starts listening; false with the reason.
    bool Start(std::string* error = nullptr);
    // Ends every connection and joins the threads.
    void Stop();

    uint16_t Port() const { return _port; }
    // "https://127.0.0.1:<port>"
    std::string BaseUrl() const;
    const std::string& CaFile() const { return _caFile; }

    // Main thread only (answers are computed there).
    Scenario scenario;
    // A handler for one path that replaces the built-in answer.
    void SetHandler(const std::string& path, std::function<Reply(const Recorded&)> handler);

    // The fault applies to the next `times` requests of that exact path (-1: all of them).
    void SetFault(const std::string& path, Fault fault, double delaySeconds = 0.0, int32_t times = -1);
    void ClearFaults();

    std::vector<Recorded> Requests(const std::string& path = "") const;
    size_t Count(const std::string& path) const;
    void ClearRequests();

    // The answer the backend gives; public so that the wrapper program and tests can reuse it.
    Reply Answer(const Recorded& request);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    uint16_t _port = 0;
    std::string _caFile;
    std::map<std::string, std::function<Reply(const Recorded&)>> _handlers;
    size_t _approvalsServed = 0;
};

} // namespace Corvid::Testing
