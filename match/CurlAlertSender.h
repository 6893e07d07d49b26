#pragma once
// Alert posts through libcurl on one worker thread: URL-encoded "appId", "title" and "msg", 3 tries of
// 10 s each. Only https:// endpoints are contacted, and curl may speak nothing else (no redirects to
// other schemes). Nothing of the form or the endpoint is logged: the app id is a credential.
#include "match/IAlertSender.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace Wobbly
{

class CurlAlertSender : public IAlertSender
{
public:
    static constexpr int kTries = 3;
    static constexpr long kTimeoutMs = 10000;
    static constexpr size_t kMaxPending = 64;

    struct Options
    {
        // Test-only: also allows plain http:// to 127.0.0.1, for a local sink. Never set in the server.
        bool allowLoopbackHttpForTests = false;
    };

    CurlAlertSender();
    explicit CurlAlertSender(Options options);
    ~CurlAlertSender() override;

    void SendPostForm(AlertForm form) override;
    // Finishes the posts already started, then stops the worker.
    void Stop();

    // Whether this sender would contact the endpoint.
    bool Accepts(const std::string& url) const;
    // "appId=..&title=..&msg=.." with every value URL-encoded.
    static std::string EncodeForm(const AlertForm& form);

private:
    void WorkerLoop();
    bool PostOnce(const std::string& url, const std::string& body);

    Options _options;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<AlertForm> _pending;
    bool _stopping = false;
    std::thread _worker;
};

} // namespace Wobbly
