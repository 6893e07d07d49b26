#pragma once
// The transfers of the backend links on libcurl: one worker thread runs every transfer side by side
// (curl multi); each completion is handed to the main thread's queue. Only https:// addresses are
// contacted and nothing is followed elsewhere. Every transfer is bounded: its time-out covers
// connecting, and a reply body over the size limit fails it. Nothing of a request or a reply is
// logged: headers and bodies carry tokens and signatures.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace FrameworkHotfix
{

struct HttpRequest
{
    std::string method = "POST";
    std::string url;
    // In order; "Content-Type" among them when the body has one.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Seconds for the whole try, connecting included; 0 or less: HttpTransport::DefaultTimeoutSeconds.
    double timeoutSeconds = 0.0;
};

struct HttpResponse
{
    enum class State : int32_t
    {
        Finished = 0,
        Error,
        Aborted,
        ConnectionTimedOut,
        ProcessingTimedOut,
        TooLarge,
    };

    State state = State::Error;
    // The HTTP status of a finished transfer, else 0.
    int32_t status = 0;
    std::string body;

    bool IsFinished() const { return state == State::Finished; }
    bool Is2xx() const { return IsFinished() && status >= 200 && status < 300; }
};

class HttpTransport
{
public:
    static constexpr double DefaultTimeoutSeconds = 30.0;
    static constexpr size_t DefaultMaxReplyBytes = 1u << 20;

    using Completion = std::function<void(HttpResponse response)>;

    // The process's transport, started on first use.
    static HttpTransport& Instance();

    // Starts the transfer and returns at once; `done` runs on the main thread (Engine::MainThreadQueue),
    // never inside this call. An address that is not https:// fails the transfer without contacting it.
    void Start(HttpRequest request, Completion done);

    // The certificate authorities to trust instead of the system's (a PEM file); empty: the system's.
    // Read at start from CORVID_BACKEND_CA_FILE.
    void SetCaFile(std::string path);
    const std::string& CaFile() const { return _caFile; }
    void SetMaxReplyBytes(size_t bytes) { _maxReplyBytes = bytes; }
    size_t MaxReplyBytes() const { return _maxReplyBytes; }

    // Transfers started and not yet handed to the main thread.
    int32_t InFlight() const { return _inFlight.load(); }

    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

private:
    HttpTransport();
    ~HttpTransport();

    struct Worker;
    Worker* _worker = nullptr;
    std::string _caFile;
    size_t _maxReplyBytes = DefaultMaxReplyBytes;
    std::atomic<int32_t> _inFlight{0};
};

} // namespace FrameworkHotfix
