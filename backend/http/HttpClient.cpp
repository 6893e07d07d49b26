/*
 * Posts protobuf messages and forms through HttpTransport and turns the transport's completions
 * into one callback per call. Calls with several tries come in two shapes: routines that wait on a
 * shared TryState and pause after a failed try, and chains in which the completion of one try
 * starts the next. Both keep the encoded body for resends and compare the tries made with the
 * tries allowed before each request. A shared counter follows the open calls, and
 * FinishCallsInFlight runs engine frames until it reaches zero or the time is up.
 */
#include "backend/http/HttpClient.h"

#include "engine/loop/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Log.h"

#include <curl/curl.h>

#include <chrono>
#include <thread>

namespace FrameworkHotfix
{
namespace
{
// The counter is a plain integer without a lock, so calls must start and end on the same thread.
int32_t& ActiveCount()
{
    static int32_t count = 0;
    return count;
}

// Counts a call from its start to its callback; a routine dropped unfinished (the engine reset) also
// ends its count.
struct ActiveCall
{
    ActiveCall() { ++ActiveCount(); }
    ~ActiveCall() { --ActiveCount(); }
    ActiveCall(const ActiveCall&) = delete;
    ActiveCall& operator=(const ActiveCall&) = delete;
};

// Links one transfer to the routine waiting for it. Both hold it by shared_ptr, so a completion
// that arrives after the routine was dropped still writes into live memory.
struct TryState
{
    bool done = false;
    HttpResponse response;
    bool IsDone() const { return done; }
};

std::string Escape(const std::string& text)
{
    // curl takes a length of 0 to mean "measure the string yourself", so empty text is answered
    // here.
    if (text.empty())
        return {};
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    std::string out = escaped != nullptr ? escaped : "";
    curl_free(escaped);
    return out;
}

Engine::Ref<HttpClient>& InstanceRef()
{
    static Engine::Ref<HttpClient> instance;
    return instance;
}

// Finished is silent whatever the HTTP status, so a 500 reply logs nothing; only transfers that
// did not complete give a warning.
void LogFinalState(const HttpResponse& response)
{
    switch (response.state)
    {
    case HttpResponse::State::Finished:
        return;
    case HttpResponse::State::Aborted:
        Engine::Log::Warning("Request Aborted!");
        return;
    case HttpResponse::State::ConnectionTimedOut:
        Engine::Log::Warning("Connection Timed Out!");
        return;
    case HttpResponse::State::ProcessingTimedOut:
        Engine::Log::Warning("Processing the request Timed Out!");
        return;
    case HttpResponse::State::Error:
    case HttpResponse::State::TooLarge:
        Engine::Log::Warning("Request Finished with Error! ");
        return;
    }
}
} // namespace

// Names and values are escaped separately, so the "=" and "&" between them stay unambiguous. A
// space becomes "%20", not "+": the value "a b&c" is written "a%20b%26c".
std::string WWWForm::Encode() const
{
    std::string body;
    for (const auto& [name, value] : _fields)
    {
        if (!body.empty())
            body += '&';
        body += Escape(name) + "=" + Escape(value);
    }
    return body;
}

HttpClient* HttpClient::Instance()
{
    Engine::Ref<HttpClient>& instance = InstanceRef();
    if (!instance)
    {
        Engine::SceneObject* object = Engine::SceneObject::Create(ObjectName);
        instance = object->AddComponent<HttpClient>();
        Engine::Object::KeepAcrossLoads(object);
    }
    return instance.Get();
}

void HttpClient::OnDestroyed()
{
    // Only the current instance clears the reference; destroying another component of this type
    // leaves it alone. After a clear, the next Instance() call builds a new object.
    if (InstanceRef().Get() == this)
        InstanceRef() = Engine::Ref<HttpClient>();
}

int32_t HttpClient::ActiveCalls()
{
    return ActiveCount();
}

// Completions and routine pauses advance only while frames run, so this loop drives them itself,
// giving each frame the real time since the one before. The limit is tested before a frame, so the
// last one may overrun it, and a limit of 0 runs no frame and just reports whether calls are open.
bool HttpClient::FinishCallsInFlight(double limitSeconds)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    while (ActiveCount() > 0 && std::chrono::duration<double>(Clock::now() - start).count() < limitSeconds)
    {
        // Keeps the loop from spinning at full load while it waits for the network.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const Clock::time_point now = Clock::now();
        Engine::Runtime::Get().Frame(std::chrono::duration<float>(now - last).count());
        last = now;
    }
    return ActiveCount() == 0;
}

void HttpClient::SendRequest(HttpRequest request, std::function<void(HttpResponse response)> done)
{
    // std::function needs a copyable closure and ActiveCall cannot be copied, hence the
    // shared_ptr. The closure holds it while `done` runs, so the call still counts during its own
    // callback.
    auto active = std::make_shared<ActiveCall>();
    HttpTransport::Instance().Start(std::move(request),
                                    [active, done = std::move(done)](HttpResponse response)
                                    {
                                        if (done)
                                            done(std::move(response));
                                    });
}

HttpRequest HttpClient::Request(std::string body, const std::string& url, int32_t timeout, const char* type)
{
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.headers.emplace_back("Content-Type", type);
    request.body = std::move(body);
    request.timeoutSeconds = timeout;
    return request;
}

// Makes one try per turn of the loop. A failed try pauses first, while an undecodable 2xx reply
// goes round at once but still uses up a try. The counter object lives in the routine's frame, so
// the call stays counted through the pauses.
Engine::Routine HttpClient::PostPackage(std::shared_ptr<PacketCall> call)
{
    const ActiveCall active;
    while (true)
    {
        // Tested before sending, so zero or negative tryTimes fails the call without a request.
        if (call->tried >= call->tryTimes)
        {
            call->fail();
            co_return;
        }
        ++call->tried;
        auto state = std::make_shared<TryState>();
        // The body is copied for each try, since a later one may need it again.
        HttpTransport::Instance().Start(Request(call->body, call->url, call->timeout, JsonContentType),
                                        [state](HttpResponse response)
                                        {
                                            state->response = std::move(response);
                                            state->done = true;
                                        });
        co_await Engine::WaitUntil(&TryState::IsDone, state);
        if (!state->response.Is2xx())
        {
            // This pause also follows the last failed try, so with 3 tries the failure callback
            // comes one RetryPause after the third failure. Resend has no say here: a non-2xx
            // reply is tried again even under NeverAfterDelivery.
            co_await Engine::WaitForSecondsRealtime(RetryPause);
            continue;
        }
        const std::string& body = state->response.body;
        // accept has already called back with success when it returns true, so nothing may call
        // back after it.
        if (call->accept(std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size())))
            co_return;
        if (call->resend == Resend::NeverAfterDelivery)
        {
            call->fail();
            co_return;
        }
    }
}

void HttpClient::SendPostForm(const WWWForm& form, const std::string& url, int32_t tryTimes, int32_t timeout,
                              FormCallback callback)
{
    StartRoutine(PostForm(form.Encode(), url, tryTimes, timeout, std::move(callback)));
}

// The strings are taken by value because the routine outlives the caller's arguments; references
// would dangle after the first wait.
Engine::Routine HttpClient::PostForm(std::string body, std::string url, int32_t tryTimes, int32_t timeout,
                                     FormCallback callback)
{
    const ActiveCall active;
    for (int32_t tried = 0;; ++tried)
    {
        if (tried >= tryTimes)
        {
            if (callback)
                callback(std::nullopt, false);
            co_return;
        }
        auto state = std::make_shared<TryState>();
        HttpTransport::Instance().Start(Request(body, url, timeout, FormContentType),
                                        [state](HttpResponse response)
                                        {
                                            state->response = std::move(response);
                                            state->done = true;
                                        });
        co_await Engine::WaitUntil(&TryState::IsDone, state);
        if (state->response.Is2xx())
        {
            if (callback)
                callback(std::move(state->response.body), true);
            co_return;
        }
        co_await Engine::WaitForSecondsRealtime(RetryPause);
    }
}

void HttpClient::PostPackageOnce(const IMessage& message, const std::string& url, int32_t timeout,
                                 DataCallback callback)
{
    const std::vector<uint8_t> bytes = message.ToByteArray();
    auto active = std::make_shared<ActiveCall>();
    HttpTransport::Instance().Start(
        Request(std::string(bytes.begin(), bytes.end()), url, timeout, JsonContentType),
        [active, callback = std::move(callback)](HttpResponse response)
        {
            if (!callback)
                return;
            // A completed transfer hands over its body even when the status is not 2xx, with
            // success false; nullopt means that no complete reply arrived. A 503 with the body
            // "busy" gives "busy" and false, a time-out gives nullopt and false.
            if (response.IsFinished())
                callback(std::vector<uint8_t>(response.body.begin(), response.body.end()), response.Is2xx());
            else
                callback(std::nullopt, false);
        });
}

void HttpClient::PostFormOnce(const WWWForm& form, const std::string& url, int32_t timeout,
                              FormCallback callback)
{
    auto active = std::make_shared<ActiveCall>();
    HttpTransport::Instance().Start(Request(form.Encode(), url, timeout, FormContentType),
                                    [active, callback = std::move(callback)](HttpResponse response)
                                    {
                                        // Comes before the callback test, so the state is logged
                                        // even when nobody listens.
                                        LogFinalState(response);
                                        if (!callback)
                                            return;
                                        if (response.IsFinished())
                                            callback(std::move(response.body), response.Is2xx());
                                        else
                                            callback(std::nullopt, false);
                                    });
}

// The count of tries lives in the shared call, so each completion can pass the same object on.
// With no tries allowed, fail runs inside the caller's own call, before it returns.
void HttpClient::PacketTry(std::shared_ptr<PacketCall> call)
{
    if (call->tried >= call->tryTimes)
    {
        call->fail();
        return;
    }
    auto active = std::make_shared<ActiveCall>();
    ++call->tried;
    HttpTransport::Instance().Start(
        Request(call->body, call->url, call->timeout, JsonContentType),
        [active, call](HttpResponse response)
        {
            if (response.Is2xx())
            {
                const std::string& body = response.body;
                if (call->accept(std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size())))
                    return;
                if (call->resend == Resend::NeverAfterDelivery)
                {
                    call->fail();
                    return;
                }
            }
            // Reached by a non-2xx reply and by an undecodable one that may be resent. The next
            // try takes its own ActiveCall while this closure still holds the old one, so the
            // count does not touch zero between tries.
            PacketTry(call);
        });
}

void HttpClient::SendPostFormRecursion(const WWWForm& form, const std::string& url, int32_t tryTimes,
                                       int32_t timeout, FormCallback callback)
{
    FormTry(std::make_shared<std::string>(form.Encode()), url, tryTimes, timeout, 0,
            std::make_shared<FormCallback>(std::move(callback)));
}

// The counter travels as an argument here, while body and callback are shared, so a retry copies
// neither. The callback is used up by moving the reply into it once: either on success or, with
// nullopt, when the tries run out.
void HttpClient::FormTry(std::shared_ptr<std::string> body, std::string url, int32_t tryTimes,
                         int32_t timeout, int32_t tried, std::shared_ptr<FormCallback> callback)
{
    if (tried >= tryTimes)
    {
        if (*callback)
            (*callback)(std::nullopt, false);
        return;
    }
    auto active = std::make_shared<ActiveCall>();
    HttpTransport::Instance().Start(
        Request(*body, url, timeout, FormContentType),
        [active, body, url, tryTimes, timeout, tried, callback](HttpResponse response)
        {
            if (response.Is2xx())
            {
                if (*callback)
                    (*callback)(std::move(response.body), true);
                return;
            }
            FormTry(body, url, tryTimes, timeout, tried + 1, callback);
        });
}

} // namespace FrameworkHotfix
