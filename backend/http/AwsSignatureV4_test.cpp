/*
 * Checks the signer at a fixed time, so that whole strings can be compared exactly and no clock or
 * network matters. The first test signs a table of GET requests that differ only in their query
 * and compares the complete authorization value. The second compares the canonical request as
 * plain text, where a mismatch is readable, and checks the hash and percent-encoding helpers on
 * their own.
 */
#include "backend/http/AwsSignatureV4.h"

#include <gtest/gtest.h>

namespace FrameworkHotfix
{
namespace
{
// 2015-08-30 12:36:00 UTC, the time of the published test suite.
constexpr std::time_t SuiteTime = 1440938160;

TEST(AwsSignatureV4, ReproducesThePublishedGetCases)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> query;
        const char* signature;
    };
    // Equal names are ordered by value: Param1=value1 goes before Param1=value2. The order is by
    // byte, so "Value1" goes before "value2" because capitals come before small letters.
    const Case cases[] = {
        {"get-vanilla", {}, "5fa00fa31553b73ebf1942676e86291e8372ff2a2260956d9b8aae1d763fbf31"},
        {"get-vanilla-query",
         {{"Param1", "value1"}},
         "a67d582fa61cc504c4bae71f336f98b97f1ea3c7a6bfe1b6e45aec72011b9aeb"},
        {"get-vanilla-query-order-key-case",
         {{"Param2", "value2"}, {"Param1", "value1"}},
         "b97d918cfa904a5beff61c982a1b6f458b799221646efd99d3219ec94cdf2500"},
        {"get-vanilla-query-order-key",
         {{"Param1", "value2"}, {"Param1", "value1"}},
         "5772eed61e12b33fae39ee5e7012498b51d56abc0abb7c60486157bd471c4694"},
        {"get-vanilla-query-order-value",
         {{"Param1", "value2"}, {"Param1", "Value1"}},
         "eedbc4e291e521cf13422ffca22be7d2eb8146eecf653089df300a15b2382bd1"},
    };
    for (const Case& c : cases)
    {
        SignatureRequest request;
        request.host = "example.amazonaws.com";
        request.query = c.query;
        request.payloadHash = AwsSignatureV4::EmptyPayloadHash;
        const SignatureResult result =
            AwsSignatureV4::Sign(request, "AKIDEXAMPLE", "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY",
                                 "us-east-1", "service", SuiteTime);
        EXPECT_EQ(result.amzDate, "20150830T123600Z") << c.name;
        // The date in the credential scope is the first eight characters of amzDate, so both must
        // come from the same time.
        EXPECT_EQ(
            result.authorization,
            std::string("AWS4-HMAC-SHA256 Credential=AKIDEXAMPLE/20150830/us-east-1/service/aws4_request, "
                        "SignedHeaders=host;x-amz-date, Signature=") +
                c.signature)
            << c.name;
    }
}

TEST(AwsSignatureV4, CanonicalRequestSortsTheQueryAndSignsExtraHeaders)
{
    SignatureRequest request;
    request.host = "example.amazonaws.com";
    request.query = {{"Param2", "value2"}, {"Param1", "value1"}};
    // The mixed-case name must come out in lower case and sorted between "host" and "x-amz-date",
    // both in the header lines and in the signed list.
    request.headers = {{"X-Amz-Content-Sha256", AwsSignatureV4::EmptyPayloadHash}};
    request.payloadHash = AwsSignatureV4::EmptyPayloadHash;
    const SignatureResult result = AwsSignatureV4::Sign(request, "a", "b", "eu-west-1", "s3", SuiteTime);
    EXPECT_EQ(result.canonicalRequest, std::string("GET\n/\nParam1=value1&Param2=value2\n"
                                                   "host:example.amazonaws.com\n"
                                                   "x-amz-content-sha256:") +
                                           AwsSignatureV4::EmptyPayloadHash +
                                           "\nx-amz-date:20150830T123600Z\n\n"
                                           "host;x-amz-content-sha256;x-amz-date\n" +
                                           AwsSignatureV4::EmptyPayloadHash);
    EXPECT_EQ(AwsSignatureV4::Sha256Hex(""), AwsSignatureV4::EmptyPayloadHash);
    // The slash is escaped too, and "é" gives two escapes because it is two bytes in UTF-8.
    EXPECT_EQ(AwsSignatureV4::UriEncode("a b/~é"), "a%20b%2F~%C3%A9");
}

} // namespace
} // namespace FrameworkHotfix
