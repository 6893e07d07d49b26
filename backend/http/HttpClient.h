#pragma once
// The one component through which the battle server posts to its backend: protobuf messages (under the
// content type "application/json") and URL-encoded forms, with a number of tries, a 1-s pause between
// tries and a time-out per try that also covers connecting. Each call ends in exactly one callback on
// the main thread: success with the reply, or failure with none after the last try.
//
// A try succeeds only on a 2xx reply: a non-2xx status, no answer, a broken transfer or a reply over
// the size limit fails it (a pause, then the next try). A 2xx reply whose protobuf body does not decode
// is tried again at once, unless the call says that a delivered request must not be sent again; an
// empty 2xx body is the all-default reply. Nothing is logged here except the final state of
// PostFormOnce, and never a URL, a header or a body.
#include "backend/http/HttpTransport.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "protocol/MsgHelper.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace FrameworkHotfix
{

// Named text fields, written URL-encoded in the order they were added.
class WWWForm
{
public:
    void AddField(std::string name, std::string value)
    {
        _fields.emplace_back(std::move(name), std::move(value));
    }
    const std::vector<std::pair<std::string, std::string>>& Fields() const { return _fields; }
    std::string Encode() const;

private:
    std::vector<std::pair<std::string, std::string>> _fields;
};

class HttpClient : public Engine::Component
{
public:
    static constexpr const char* ObjectName = "HttpClient";
    static constexpr const char* JsonContentType = "application/json";
    static constexpr const char* FormContentType = "application/x-www-form-urlencoded";
    static constexpr float RetryPause = 1.0f;

    // Whether a request whose 2xx reply did not decode is sent again.
    enum class Resend : int32_t
    {
        UntilDecoded = 0,
        // Reports, whose second delivery would be recorded twice: an undecodable 2xx reply ends the call.
        NeverAfterDelivery = 1,
    };

    template <class I> using PacketCallback = std::function<void(MsgPtr<I> reply, bool success)>;
    using FormCallback = std::function<void(std::optional<std::string> text, bool success)>;
    using DataCallback = std::function<void(std::optional<std::vector<uint8_t>> data, bool success)>;

    // Made on first use on a scene object "HttpClient" kept across scene loads.
    static HttpClient* Instance();

    // The request is encoded at once and only read; the reply comes from the message pools and belongs
    // to the callback.
    template <class O, class I>
    void SendPostPacket(const O& outMessage, const std::string& url, int32_t tryTimes, int32_t timeout,
                        PacketCallback<I> callback, Resend resend = Resend::UntilDecoded)
    {
        StartRoutine(PostPackage(Packet(outMessage, url, tryTimes, timeout, std::move(callback), resend)));
    }
    void SendPostForm(const WWWForm& form, const std::string& url, int32_t tryTimes, int32_t timeout,
                      FormCallback callback);

    // The same contracts driven by completions instead of a routine: no pause between tries.
    template <class O, class I>
    void SendPostPacketRecursion(const O& outMessage, const std::string& url, int32_t tryTimes,
                                 int32_t timeout, PacketCallback<I> callback,
                                 Resend resend = Resend::UntilDecoded)
    {
        PacketTry(Packet(outMessage, url, tryTimes, timeout, std::move(callback), resend));
    }
    void SendPostFormRecursion(const WWWForm& form, const std::string& url, int32_t tryTimes, int32_t timeout,
                               FormCallback callback);
    // One try each.
    void PostPackageOnce(const IMessage& message, const std::string& url, int32_t timeout,
                         DataCallback callback);
    void PostFormOnce(const WWWForm& form, const std::string& url, int32_t timeout, FormCallback callback);

    // One request as it is given (any method, headers and body), for the matchmaker's calls; counted
    // among the active calls. `done` runs on the main thread.
    static void SendRequest(HttpRequest request, std::function<void(HttpResponse response)> done);

    // Calls started and not yet called back.
    static int32_t ActiveCalls();
    // At a process stop: runs frames on the real clock until every call has ended or the limit has
    // passed; true when none is left.
    static bool FinishCallsInFlight(double limitSeconds);

    void OnDestroyed() override;

private:
    struct PacketCall
    {
        std::string body;
        std::string url;
        int32_t tryTimes = 0;
        int32_t timeout = 0;
        Resend resend = Resend::UntilDecoded;
        int32_t tried = 0;
        // Decodes a reply body and, when it decodes, calls back with success; false when it does not.
        std::function<bool(std::span<const uint8_t>)> accept;
        std::function<void()> fail;
    };

    template <class O, class I>
    static std::shared_ptr<PacketCall> Packet(const O& outMessage, const std::string& url, int32_t tryTimes,
                                              int32_t timeout, PacketCallback<I> callback, Resend resend)
    {
        auto call = std::make_shared<PacketCall>();
        const std::vector<uint8_t> bytes = outMessage.ToByteArray();
        call->body.assign(bytes.begin(), bytes.end());
        call->url = url;
        call->tryTimes = tryTimes;
        call->timeout = timeout;
        call->resend = resend;
        auto shared = std::make_shared<PacketCallback<I>>(std::move(callback));
        call->accept = [shared](std::span<const uint8_t> data)
        {
            MsgPtr<I> reply = MsgHelper::Acquire<I>();
            if (reply->MergeFrom(data) != Quillo::Google::Protobuf::ParseError::None)
                return false;
            if (*shared)
                (*shared)(std::move(reply), true);
            return true;
        };
        call->fail = [shared]
        {
            if (*shared)
                (*shared)(nullptr, false);
        };
        return call;
    }

    Engine::Routine PostPackage(std::shared_ptr<PacketCall> call);
    Engine::Routine PostForm(std::string body, std::string url, int32_t tryTimes, int32_t timeout,
                             FormCallback callback);
    static void PacketTry(std::shared_ptr<PacketCall> call);
    static void FormTry(std::shared_ptr<std::string> body, std::string url, int32_t tryTimes, int32_t timeout,
                        int32_t tried, std::shared_ptr<FormCallback> callback);
    static HttpRequest Request(std::string body, const std::string& url, int32_t timeout, const char* type);
};

} // namespace FrameworkHotfix
