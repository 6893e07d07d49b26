/*
 * Computes an AWS Signature Version 4 for a request and builds its Authorization header value.
 * Sign normalises the request into a canonical text, hashes that into a string to sign, derives a
 * key from the secret and signs with it. The server repeats the same steps, so a single differing
 * byte in order, case or spacing makes the signature fail. Nothing is kept between calls and the
 * time is passed in, so equal input gives equal output.
 */
#include "backend/http/AwsSignatureV4.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace FrameworkHotfix
{
namespace
{
// The digits are lower case, as the signature format requires; UriEncode needs upper case and has
// its own table.
std::string Hex(std::span<const uint8_t> bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const uint8_t b : bytes)
    {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::span<const uint8_t> Bytes(std::string_view text)
{
    return std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    // The unsigned char parameter matters: tolower is undefined for negative values, which a plain
    // char above 127 can have.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Leading and trailing blanks go; inner runs of blanks become one.
std::string TrimValue(std::string_view value)
{
    std::string out;
    bool blank = false;
    for (const char c : value)
    {
        if (c == ' ' || c == '\t')
        {
            // A blank is only remembered here and written when more text follows, so trailing
            // blanks vanish, and leading ones don't count while the output is empty. "  a \t b "
            // becomes "a b".
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}
} // namespace

std::string AwsSignatureV4::Sha256Hex(std::string_view data)
{
    uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
    return Hex(std::span(digest, length));
}

// Returns the 32 raw bytes rather than hex, because Sign feeds each result in as the next key.
std::vector<uint8_t> AwsSignatureV4::HmacSha256(std::span<const uint8_t> key, std::string_view data)
{
    uint8_t digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const uint8_t*>(data.data()), data.size(), digest, &length);
    return std::vector<uint8_t>(digest, digest + length);
}

// Leaves only letters, digits and - . _ ~ as they are. "a/b c" becomes "a%2Fb%20c": a slash is
// encoded too, so this suits query names and values but not a whole path.
std::string AwsSignatureV4::UriEncode(std::string_view text)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text)
    {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            out += static_cast<char>(c);
        else
        {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

std::string AwsSignatureV4::CanonicalQuery(const std::vector<std::pair<std::string, std::string>>& query)
{
    std::vector<std::pair<std::string, std::string>> encoded;
    encoded.reserve(query.size());
    for (const auto& [name, value] : query)
        encoded.emplace_back(UriEncode(name), UriEncode(value));
    // Sorting comes after encoding because the canonical order is that of the encoded text.
    // Repeated names are kept and ordered by value: b=2, a=3, a=1 gives "a=1&a=3&b=2".
    std::sort(encoded.begin(), encoded.end());
    std::string out;
    for (const auto& [name, value] : encoded)
    {
        if (!out.empty())
            out += '&';
        out += name + "=" + value;
    }
    return out;
}

// Formats in UTC, whatever the local time zone; a time of 0 gives "19700101T000000Z".
std::string AwsSignatureV4::AmzDate(std::time_t now)
{
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

SignatureResult AwsSignatureV4::Sign(const SignatureRequest& request, std::string_view accessKey,
                                     std::string_view secretKey, std::string_view region,
                                     std::string_view service, std::time_t now)
{
    SignatureResult result;
    result.amzDate = AmzDate(now);
    // Taken from the stamp itself, so the date in the scope can't differ from the signed time.
    const std::string date = result.amzDate.substr(0, 8);

    // The map sorts by lower-case name, the order both header lists need. The caller must send
    // amzDate as the x-amz-date header, since it is signed here.
    std::map<std::string, std::string> headers;
    headers["host"] = request.host;
    headers["x-amz-date"] = result.amzDate;
    for (const auto& [name, value] : request.headers)
    {
        std::string& slot = headers[Lower(name)];
        // Repeated headers are joined with a comma in the order given, so X-A: 1 and x-a: 2 become
        // "1,2". Host and x-amz-date are already filled in, so the request's own headers must not
        // repeat them.
        slot = slot.empty() ? TrimValue(value) : slot + "," + TrimValue(value);
    }
    std::string canonicalHeaders;
    for (const auto& [name, value] : headers)
    {
        canonicalHeaders += name + ":" + value + "\n";
        if (!result.signedHeaders.empty())
            result.signedHeaders += ';';
        result.signedHeaders += name;
    }
    // The path is used as given and must already be encoded; only an empty one becomes "/". Each
    // canonical header ends in a newline, so the extra one makes the blank line the format
    // demands. The payload hash also comes from the caller.
    result.canonicalRequest = request.method + "\n" + (request.path.empty() ? "/" : request.path) + "\n" +
                              CanonicalQuery(request.query) + "\n" + canonicalHeaders + "\n" +
                              result.signedHeaders + "\n" + request.payloadHash;

    const std::string scope = date + "/" + std::string(region) + "/" + std::string(service) + "/aws4_request";
    result.stringToSign =
        "AWS4-HMAC-SHA256\n" + result.amzDate + "\n" + scope + "\n" + Sha256Hex(result.canonicalRequest);

    const std::string secret = "AWS4" + std::string(secretKey);
    // Each result is the key for the next step, so the order of date, region, service and
    // terminator is fixed. It must match the scope above, and it ties the key to that day, region
    // and service.
    std::vector<uint8_t> key = HmacSha256(Bytes(secret), date);
    key = HmacSha256(key, region);
    key = HmacSha256(key, service);
    key = HmacSha256(key, "aws4_request");
    result.signature = Hex(HmacSha256(key, result.stringToSign));
    // The access key appears in clear so the server can find the matching secret; the secret
    // itself goes into no field of the result.
    result.authorization = "AWS4-HMAC-SHA256 Credential=" + std::string(accessKey) + "/" + scope +
                           ", SignedHeaders=" + result.signedHeaders + ", Signature=" + result.signature;
    return result;
}

} // namespace FrameworkHotfix
