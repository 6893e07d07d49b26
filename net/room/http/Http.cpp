#include "net/room/http/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "framework/log/LogUtils.h"
#include "framework/routine/RoutineManager.h"
#include "net/room/transport/ThreadName.h"

namespace Corvid::Network
{

using FrameWork::LogUtils;

namespace
{

struct Transfer
{
    ~Transfer()
    {
        if (headers)
        {
            curl_slist_free_all(headers);
        }
        if (easy)
        {
            curl_easy_cleanup(easy);
        }
    }

    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::string answer;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    long status = 0;
    CURLcode code = CURLE_OK;
    char error[CURL_ERROR_SIZE] = {};
    std::atomic<bool> done{false};
    // Main thread.
    bool delivered = false;
    std::function<void(const HttpResult&)> callback;
};

std::size_t WriteAnswer(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer->answer.size() + bytes > transfer->maxBytes)
    {
        transfer->tooLarge = true;
        return 0; // ends the transfer
    }
    transfer->answer.append(data, bytes);
    return bytes;
}

// The one thread that runs every transfer of the process.
class HttpWorker
{
public:
    static HttpWorker& Instance()
    {
        static HttpWorker worker;
        return worker;
    }

    void Add(const std::shared_ptr<Transfer>& transfer)
    {
        {
            std::lock_guard guard(_lock);
            _pending.push_back(transfer);
        }
        curl_multi_wakeup(_multi);
    }

    ~HttpWorker()
    {
        _stop = true;
        curl_multi_wakeup(_multi);
        _thread.join();
        for (auto& [easy, transfer] : _running)
        {
            curl_multi_remove_handle(_multi, easy);
        }
        _running.clear();
        curl_multi_cleanup(_multi);
    }

private:
    HttpWorker()
    {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        _multi = curl_multi_init();
        _thread = std::thread([this] { Run(); });
    }

    void Run()
    {
        NameThisThread("http");
        while (!_stop)
        {
            {
                std::lock_guard guard(_lock);
                for (auto& transfer : _pending)
                {
                    if (curl_multi_add_handle(_multi, transfer->easy) == CURLM_OK)
                    {
                        _running.emplace(transfer->easy, transfer);
                    }
                    else
                    {
                        transfer->code = CURLE_FAILED_INIT;
                        transfer->done = true;
                    }
                }
                _pending.clear();
            }
            int running = 0;
            curl_multi_perform(_multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(_multi, &left))
            {
                if (message->msg != CURLMSG_DONE)
                {
                    continue;
                }
                const auto found = _running.find(message->easy_handle);
                if (found == _running.end())
                {
                    continue;
                }
                Transfer& transfer = *found->second;
                transfer.code = message->data.result;
                curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &transfer.status);
                curl_multi_remove_handle(_multi, transfer.easy);
                transfer.done = true;
                _running.erase(found);
            }
            curl_multi_poll(_multi, nullptr, 0, 100, nullptr);
        }
    }

    CURLM* _multi = nullptr;
    std::mutex _lock;
    std::vector<std::shared_ptr<Transfer>> _pending;
    std::unordered_map<CURL*, std::shared_ptr<Transfer>> _running;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

bool IsWebAddress(const std::string& uri)
{
    std::string scheme = uri.substr(0, uri.find("://"));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return uri.find("://") != std::string::npos && (scheme == "http" || scheme == "https");
}

bool SafeHeaderText(const std::string& text)
{
    return text.find_first_of("\r\n") == std::string::npos;
}

std::string FormBody(const HttpParams& form)
{
    std::string body;
    for (const auto& [key, value] : form)
    {
        if (!body.empty())
        {
            body += '&';
        }
        body += StringExtension::EscapeURL(key) + "=" + StringExtension::EscapeURL(value);
    }
    return body;
}

// Hands the result to the callback on the main thread, on the frame after the transfer ended.
void DeliverOnMainThread(const std::shared_ptr<Transfer>& transfer)
{
    FrameWork::RoutineManager* runner = FrameWork::RoutineManager::Instance();
    if (!runner)
    {
        return;
    }
    runner->RepeatingCall(
        0.0f, 0.0f, [transfer] { return !transfer->delivered; },
        [transfer]
        {
            if (!transfer->done.load() || transfer->delivered)
            {
                return;
            }
            transfer->delivered = true;
            HttpResult result;
            result.status = static_cast<std::int32_t>(transfer->status);
            if (transfer->tooLarge)
            {
                result.body = "The answer is longer than " + std::to_string(transfer->maxBytes) + " bytes";
            }
            else if (transfer->code != CURLE_OK)
            {
                result.body = transfer->error[0] ? transfer->error : curl_easy_strerror(transfer->code);
            }
            else
            {
                result.ok = transfer->status < 400;
                result.body = std::move(transfer->answer);
            }
            // The transfer is released however the callback ends.
            std::function<void(const HttpResult&)> callback = std::move(transfer->callback);
            try
            {
                callback(result);
            }
            catch (const std::exception& e)
            {
                LogUtils::LogException(e);
            }
        });
}

} // namespace

// --- text ---

std::string StringExtension::EscapeURL(std::string_view text)
{
    if (text.empty())
    {
        return std::string();
    }
    // libcurl keeps exactly the unreserved characters of RFC 3986.
    char* escaped = curl_easy_escape(nullptr, text.data(),
                                     static_cast<int>(std::min<std::size_t>(text.size(), 1u << 30)));
    if (!escaped)
    {
        return std::string();
    }
    std::string result(escaped);
    curl_free(escaped);
    return result;
}

std::string StringExtension::AppendParams(const std::string& uri, const std::optional<HttpParams>& params)
{
    if (!params)
    {
        return uri;
    }
    std::string result = uri + (uri.find('?') != std::string::npos ? "&" : "?");
    bool first = true;
    for (const auto& [key, value] : *params)
    {
        if (!first)
        {
            result += '&';
        }
        first = false;
        result += key + "=" + EscapeURL(value);
    }
    return result;
}

// --- requests ---

Http::Http(std::optional<std::string> base)
{
    if (!base)
    {
        throw std::invalid_argument("baseUri can not be null");
    }
    baseUri = std::move(*base);
}

void Http::Send(HttpOption option, std::function<void(const HttpResult&)> done)
{
    auto transfer = std::make_shared<Transfer>();
    transfer->callback = std::move(done);
    transfer->maxBytes = MaxAnswerBytes;
    const std::string url = StringExtension::AppendParams(option.Uri, option.Params);
    if (!IsWebAddress(url) || !(transfer->easy = curl_easy_init()))
    {
        transfer->code = CURLE_UNSUPPORTED_PROTOCOL;
        std::snprintf(transfer->error, sizeof transfer->error, "%s",
                      "Only http and https addresses can be asked");
        transfer->done = true;
        DeliverOnMainThread(transfer);
        return;
    }
    CURL* easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    const auto timeoutMs = static_cast<long>(std::max(0.001, TimeoutSeconds) * 1000.0);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteAnswer);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());

    const bool form = option.Form && option.Method == "POST";
    if (form)
    {
        transfer->body = FormBody(*option.Form);
        transfer->headers =
            curl_slist_append(transfer->headers, "Content-Type: application/x-www-form-urlencoded");
    }
    else
    {
        transfer->headers = curl_slist_append(transfer->headers, "Content-Type: application/json");
        if (option.Data)
        {
            transfer->body = *option.Data;
        }
    }
    for (const auto& [key, value] : option.Headers)
    {
        // A line break would smuggle a header of its own.
        if (SafeHeaderText(key) && SafeHeaderText(value) && !key.empty())
        {
            transfer->headers = curl_slist_append(transfer->headers, (key + ": " + value).c_str());
        }
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    if (option.Method == "GET")
    {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    else
    {
        if (option.Method != "POST")
        {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, option.Method.c_str());
        }
        if (option.Method == "POST" || form || option.Data)
        {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.c_str());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(transfer->body.size()));
        }
    }
    HttpWorker::Instance().Add(transfer);
    DeliverOnMainThread(transfer);
}

} // namespace Corvid::Network
