#pragma once
// Request signing by AWS Signature Version 4 (HMAC-SHA256) on OpenSSL: the canonical request, the
// string to sign, the derived signing key and the "Authorization" header value. The secret key goes
// into the signing key only; no part of a signature is logged.
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace FrameworkHotfix
{

struct SignatureRequest
{
    std::string method = "GET";
    // The path as it goes on the wire (already percent-encoded); empty reads as "/".
    std::string path = "/";
    // Unencoded names and values, in any order.
    std::vector<std::pair<std::string, std::string>> query;
    // Headers to sign besides "host" and "x-amz-date", which the signer adds.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string host;
    // Hex SHA-256 of the body.
    std::string payloadHash;
};

struct SignatureResult
{
    // "AWS4-HMAC-SHA256 Credential=..., SignedHeaders=..., Signature=..."
    std::string authorization;
    // The request time in the scheme's ISO 8601 basic form, "20150830T123600Z".
    std::string amzDate;
    std::string signedHeaders;
    std::string signature;
    std::string canonicalRequest;
    std::string stringToSign;
};

class AwsSignatureV4
{
public:
    // The hex SHA-256 of an empty body.
    static constexpr const char* EmptyPayloadHash =
        "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

    static SignatureResult Sign(const SignatureRequest& request, std::string_view accessKey,
                                std::string_view secretKey, std::string_view region, std::string_view service,
                                std::time_t now);

    static std::string Sha256Hex(std::string_view data);
    static std::vector<uint8_t> HmacSha256(std::span<const uint8_t> key, std::string_view data);
    // RFC 3986 percent-encoding of all but the unreserved characters (A-Z a-z 0-9 - . _ ~).
    static std::string UriEncode(std::string_view text);
    // The sorted "name=value&..." of the canonical request.
    static std::string CanonicalQuery(const std::vector<std::pair<std::string, std::string>>& query);
    static std::string AmzDate(std::time_t now);
};

} // namespace FrameworkHotfix
