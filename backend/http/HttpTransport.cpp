/*
 * Runs HTTPS transfers on a libcurl multi handle driven by one background thread and reports their
 * results through the main-thread queue. Start turns a request into a shared Transfer and passes
 * it through a locked list to the worker's loop, which drives it and ends it in Finish. A request
 * that cannot be set up goes straight to Finish, so its completion is queued the same way. The
 * in-flight count rises once in Start and falls once in Finish. A Transfer must outlive curl's
 * work on it, because curl keeps plain pointers into it.
 */
#include "backend/http/HttpTransport.h"

#include "engine/services/MainThreadQueue.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace FrameworkHotfix
{
namespace
{
// Held by shared_ptr so that its address stays the same while it moves from the pending list to
// the running map: curl reads the body and the header list from here without copying them.
struct Transfer
{
    ~Transfer()
    {
        if (headers != nullptr)
            curl_slist_free_all(headers);
        if (easy != nullptr)
            curl_easy_cleanup(easy);
    }

    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpRequest request;
    std::string reply;
    // The limit as it stood at Start; a later SetMaxReplyBytes does not change a transfer already
    // started.
    size_t maxBytes = 0;
    bool tooLarge = false;
    HttpTransport::Completion done;
};

// curl calls this for each piece of the reply body. With a limit of 10 and 8 bytes stored, a piece
// of 2 is kept and a piece of 3 ends the transfer. curl reports the short return only as a write
// error, so tooLarge keeps the real cause for StateOf.
size_t WriteReply(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->reply.size() + bytes > transfer->maxBytes)
    {
        transfer->tooLarge = true;
        return 0; // ends the transfer
    }
    transfer->reply.append(data, bytes);
    return bytes;
}

bool SafeHeaderText(const std::string& text)
{
    return text.find_first_of("\r\n") == std::string::npos;
}

HttpResponse::State StateOf(CURLcode code, bool tooLarge, bool connected)
{
    if (tooLarge)
        return HttpResponse::State::TooLarge;
    switch (code)
    {
    case CURLE_OK:
        return HttpResponse::State::Finished;
    case CURLE_OPERATION_TIMEDOUT:
        // curl has one code for both time-outs. A connect time above 0 means the TCP connection
        // stood, so a stall in the TLS handshake already counts as ProcessingTimedOut.
        return connected ? HttpResponse::State::ProcessingTimedOut : HttpResponse::State::ConnectionTimedOut;
    case CURLE_ABORTED_BY_CALLBACK:
        return HttpResponse::State::Aborted;
    default:
        return HttpResponse::State::Error;
    }
}
} // namespace

struct HttpTransport::Worker
{
    explicit Worker(HttpTransport& owner) : owner(owner)
    {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // The multi handle must exist before the thread starts, as Run uses it at once.
        multi = curl_multi_init();
        thread = std::thread([this] { Run(); });
    }

    // The thread has to end before `running` is touched, since that map has no lock. Each easy
    // handle leaves the multi handle before its Transfer cleans it up, and the multi handle goes
    // last. Transfers still unfinished here get no completion.
    ~Worker()
    {
        stop = true;
        curl_multi_wakeup(multi);
        thread.join();
        for (auto& [easy, transfer] : running)
            curl_multi_remove_handle(multi, easy);
        running.clear();
        curl_multi_cleanup(multi);
    }

    void Add(std::shared_ptr<Transfer> transfer)
    {
        {
            std::lock_guard guard(lock);
            pending.push_back(std::move(transfer));
        }
        // Cuts short the worker's poll, which could otherwise hold the new transfer back for up to
        // 100 ms.
        curl_multi_wakeup(multi);
    }

    // Runs on the worker's thread or, for a request refused in Start, on the caller's; it
    // therefore leaves `pending` and `running` alone.
    void Finish(const std::shared_ptr<Transfer>& transfer, CURLcode code)
    {
        HttpResponse response;
        long status = 0;
        double connectTime = 0.0;
        if (transfer->easy != nullptr)
        {
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
            curl_easy_getinfo(transfer->easy, CURLINFO_CONNECT_TIME, &connectTime);
        }
        response.state = StateOf(code, transfer->tooLarge, connectTime > 0.0);
        // Any HTTP status counts as Finished, 404 and 500 included. In the other states the status
        // stays 0 and a partly received body is dropped.
        if (response.state == HttpResponse::State::Finished)
        {
            response.status = static_cast<int32_t>(status);
            response.body = std::move(transfer->reply);
        }
        Completion done = std::move(transfer->done);
        owner._inFlight.fetch_sub(1);
        Engine::MainThreadQueue::Main().Post(
            [done = std::move(done), response = std::move(response)]() mutable
            {
                if (done)
                    done(std::move(response));
            });
    }

    void Run()
    {
        while (!stop)
        {
            {
                std::lock_guard guard(lock);
                for (auto& transfer : pending)
                {
                    if (curl_multi_add_handle(multi, transfer->easy) == CURLM_OK)
                        running.emplace(transfer->easy, transfer);
                    else
                        Finish(transfer, CURLE_FAILED_INIT);
                }
                pending.clear();
            }
            int active = 0;
            curl_multi_perform(multi, &active);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left))
            {
                if (message->msg != CURLMSG_DONE)
                    continue;
                const auto found = running.find(message->easy_handle);
                if (found == running.end())
                    continue;
                // A reference of its own keeps the Transfer alive once the map entry is erased.
                std::shared_ptr<Transfer> transfer = found->second;
                curl_multi_remove_handle(multi, transfer->easy);
                running.erase(found);
                Finish(transfer, message->data.result);
            }
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
    }

    HttpTransport& owner;
    CURLM* multi = nullptr;
    std::mutex lock;
    std::vector<std::shared_ptr<Transfer>> pending;
    // Keyed by easy handle to find the Transfer of a curl message. Only the worker's thread uses
    // it until the destructor has joined that thread.
    std::unordered_map<CURL*, std::shared_ptr<Transfer>> running;
    std::atomic<bool> stop{false};
    std::thread thread;
};

HttpTransport& HttpTransport::Instance()
{
    static HttpTransport transport;
    return transport;
}

HttpTransport::HttpTransport()
{
    if (const char* caFile = std::getenv("CORVID_BACKEND_CA_FILE"); caFile != nullptr)
        _caFile = caFile;
    _worker = new Worker(*this);
}

HttpTransport::~HttpTransport()
{
    delete _worker;
}

void HttpTransport::SetCaFile(std::string path)
{
    _caFile = std::move(path);
}

void HttpTransport::Start(HttpRequest request, Completion done)
{
    auto transfer = std::make_shared<Transfer>();
    transfer->request = std::move(request);
    transfer->done = std::move(done);
    transfer->maxBytes = _maxReplyBytes;
    _inFlight.fetch_add(1);
    const HttpRequest& r = transfer->request;
    const bool https =
        r.url.size() > 8 &&
        std::equal(r.url.begin(), r.url.begin() + 8, "https://",
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    if (!https || (transfer->easy = curl_easy_init()) == nullptr)
    {
        _worker->Finish(transfer, CURLE_UNSUPPORTED_PROTOCOL);
        return;
    }
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // A redirect is not followed: a 302 arrives as a finished transfer with that status.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!_caFile.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, _caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    const double seconds = r.timeoutSeconds > 0.0 ? r.timeoutSeconds : DefaultTimeoutSeconds;
    // At least 1 ms, because curl takes a total time-out of 0 as no limit: 0.0002 s becomes 1, 2.5
    // s becomes 2500.
    const auto timeoutMs = static_cast<long>(std::max(1.0, seconds * 1000.0));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteReply);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    // An empty Expect keeps curl from waiting for "100 Continue" on larger bodies.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    for (const auto& [key, value] : r.headers)
    {
        // A line break would smuggle a header of its own.
        if (!key.empty() && SafeHeaderText(key) && SafeHeaderText(value))
            transfer->headers = curl_slist_append(transfer->headers, (key + ": " + value).c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    if (r.method == "GET")
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    else
    {
        if (r.method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        // A DELETE without a body sends none, while a POST or PUT with an empty body still sends
        // one of length 0. The explicit size lets a body contain zero bytes.
        if (r.method != "DELETE" || !r.body.empty())
        {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        }
    }
    // The worker may pick the transfer up at once, so every option has to be set before this.
    _worker->Add(std::move(transfer));
}

} // namespace FrameworkHotfix
