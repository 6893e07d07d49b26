#include "match/CurlAlertSender.h"

#include "engine/services/Log.h"

#include <curl/curl.h>

namespace Wobbly
{
namespace
{
void GlobalInit()
{
    static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)code;
}

size_t Discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

std::string Escape(CURL* curl, const std::string& value)
{
    char* escaped = curl_easy_escape(curl, value.data(), static_cast<int>(value.size()));
    std::string out = escaped != nullptr ? escaped : "";
    curl_free(escaped);
    return out;
}
} // namespace

CurlAlertSender::CurlAlertSender() : CurlAlertSender(Options{}) {}

CurlAlertSender::CurlAlertSender(Options options) : _options(options)
{
    GlobalInit();
    _worker = std::thread([this] { WorkerLoop(); });
}

CurlAlertSender::~CurlAlertSender()
{
    Stop();
}

bool CurlAlertSender::Accepts(const std::string& url) const
{
    if (StartsWith(url, "https://"))
        return true;
    return _options.allowLoopbackHttpForTests &&
           (StartsWith(url, "http://127.0.0.1:") || StartsWith(url, "http://127.0.0.1/"));
}

void CurlAlertSender::SendPostForm(AlertForm form)
{
    if (!Accepts(form.url))
    {
        Engine::Log::Warning("alert post refused: the alert endpoint is not an https:// address");
        return;
    }
    {
        std::lock_guard lock(_mutex);
        if (_stopping || _pending.size() >= kMaxPending)
            return;
        _pending.push_back(std::move(form));
    }
    _wake.notify_one();
}

void CurlAlertSender::Stop()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_worker.joinable())
        _worker.join();
}

std::string CurlAlertSender::EncodeForm(const AlertForm& form)
{
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
        return {};
    std::string body = "appId=" + Escape(curl, form.appId) + "&title=" + Escape(curl, form.title) +
                       "&msg=" + Escape(curl, form.msg);
    curl_easy_cleanup(curl);
    return body;
}

void CurlAlertSender::WorkerLoop()
{
    while (true)
    {
        AlertForm form;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_pending.empty(); });
            if (_pending.empty())
                return;
            form = std::move(_pending.front());
            _pending.pop_front();
        }
        const std::string body = EncodeForm(form);
        bool sent = false;
        for (int attempt = 0; attempt < kTries && !sent; ++attempt)
            sent = PostOnce(form.url, body);
        if (!sent)
            Engine::Log::Warning("alert post failed after " + std::to_string(kTries) + " tries");
    }
}

bool CurlAlertSender::PostOnce(const std::string& url, const std::string& body)
{
    CURL* curl = curl_easy_init();
    if (curl == nullptr)
        return false;
    const char* protocols = _options.allowLoopbackHttpForTests ? "http,https" : "https";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    return code == CURLE_OK && status >= 200 && status < 300;
}

} // namespace Wobbly
