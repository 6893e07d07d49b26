#pragma once
// JSON requests to a web service under a base address. Transfers run on one worker thread (libcurl);
// callbacks run on the main thread through the framework's routine runner.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "net/room/master/MasterServerModels.h"

namespace Corvid::Network
{

// A failed request: the HTTP status (0 when no answer came) and the answer's body text (or what
// went wrong).
class ClientException : public std::runtime_error
{
public:
    ClientException(std::int32_t statusCode, const std::string& message)
        : std::runtime_error(message), StatusCode(statusCode)
    {
    }
    std::int32_t StatusCode;
};

using HttpParams = std::map<std::string, std::string>;

struct HttpOption
{
    std::string Uri;
    std::string Method;
    std::optional<HttpParams> Params;
    HttpParams Headers;
    // The JSON body.
    std::optional<std::string> Data;
    // An HTML form body, sent URL-encoded.
    std::optional<HttpParams> Form;
};

// The answer of one transfer.
struct HttpResult
{
    bool ok = false;
    std::int32_t status = 0;
    std::string body;
};

class StringExtension
{
public:
    // The address with the parameters after "?" (or "&" when it has one already), each value escaped;
    // none: the address unchanged; an empty map: the separator alone.
    static std::string AppendParams(const std::string& uri, const std::optional<HttpParams>& params);
    // Escapes all but the unreserved characters (A-Z a-z 0-9 - . _ ~), as RFC 3986 data.
    static std::string EscapeURL(std::string_view text);
};

class IHttp
{
public:
    virtual ~IHttp() = default;
    // Starts the request and returns at once; `done` runs on the main thread.
    virtual void Send(HttpOption option, std::function<void(const HttpResult&)> done) = 0;
};

class Http : public IHttp
{
public:
    template <class T> using Callback = std::function<void(const ClientException* error, const T* answer)>;

    // std::invalid_argument "baseUri can not be null" without a base address.
    explicit Http(std::optional<std::string> baseUri);

    // Longest time a request may take, connect included.
    double TimeoutSeconds = 30.0;
    // Largest answer body taken; a longer answer fails the request.
    std::size_t MaxAnswerBytes = 16u << 20;

    template <class T>
    void Get(const std::string& uri, Callback<T> callback, std::optional<HttpParams> params = std::nullopt,
             HttpParams headers = {})
    {
        Request<T>(Option(uri, "GET", std::move(params), std::move(headers)), std::move(callback));
    }

    template <class T, class B>
    void Post(const std::string& uri, const B& body, Callback<T> callback,
              std::optional<HttpParams> params = std::nullopt, HttpParams headers = {})
    {
        HttpOption option = Option(uri, "POST", std::move(params), std::move(headers));
        option.Data = Models::Serialize(body);
        Request<T>(std::move(option), std::move(callback));
    }

    template <class T>
    void PostForm(const std::string& uri, HttpParams form, Callback<T> callback,
                  std::optional<HttpParams> params = std::nullopt, HttpParams headers = {})
    {
        HttpOption option = Option(uri, "POST", std::move(params), std::move(headers));
        option.Form = std::move(form);
        Request<T>(std::move(option), std::move(callback));
    }

    template <class T, class B>
    void Delete(const std::string& uri, const B& body, Callback<T> callback,
                std::optional<HttpParams> params = std::nullopt, HttpParams headers = {})
    {
        HttpOption option = Option(uri, "DELETE", std::move(params), std::move(headers));
        option.Data = Models::Serialize(body);
        Request<T>(std::move(option), std::move(callback));
    }

    void Send(HttpOption option, std::function<void(const HttpResult&)> done) override;

    const std::string& BaseUri() const { return baseUri; }

private:
    HttpOption Option(const std::string& uri, const char* method, std::optional<HttpParams> params,
                      HttpParams headers) const
    {
        HttpOption option;
        option.Uri = baseUri + uri;
        option.Method = method;
        option.Params = std::move(params);
        option.Headers = std::move(headers);
        return option;
    }

    template <class T> void Request(HttpOption option, Callback<T> callback)
    {
        Send(std::move(option),
             [callback = std::move(callback)](const HttpResult& result)
             {
                 if (!callback)
                 {
                     return;
                 }
                 if (!result.ok)
                 {
                     const ClientException error(result.status, result.body);
                     callback(&error, nullptr);
                     return;
                 }
                 T answer{};
                 std::string problem;
                 if (Decode(result.body, answer, problem))
                 {
                     callback(nullptr, &answer);
                     return;
                 }
                 const ClientException error(result.status, "The answer does not decode: " + problem);
                 callback(&error, nullptr);
             });
    }

    template <class T> static bool Decode(const std::string& body, T& answer, std::string& problem)
    {
        if constexpr (std::is_same_v<T, std::string>)
        {
            answer = body;
            return true;
        }
        else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>)
        {
            answer.assign(body.begin(), body.end());
            return true;
        }
        else if constexpr (std::is_same_v<T, Models::Json>)
        {
            std::optional<Models::Json> json = Models::ParseBoundedJson(body, problem);
            if (json)
            {
                answer = std::move(*json);
            }
            return json.has_value();
        }
        else
        {
            return Models::Deserialize(body, answer, problem);
        }
    }

    std::string baseUri;
};

} // namespace Corvid::Network
