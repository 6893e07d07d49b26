// Replies of the cloud matchmaker, its token issuer and its session store, and the AES utility's input:
// arbitrary text into each JSON record (the first byte picks which) and into the Base64 reader of the
// ticket configuration property, and arbitrary bytes into AES decryption. Reading fails cleanly or gives a
// record; Base64 and AES round-trip what they accept.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "backend/http/AESEncryptUtils.h"
#include "backend/http/MatchmakerRecords.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 7)
    {
    case 0:
        if (auto ticket = Wobbly::TicketRollResponse::Parse(text); ticket && ticket->assignment)
            (void)ticket->assignment->MatchProperties();
        break;
    case 1:
        (void)Wobbly::MatchProperties::Parse(text);
        break;
    case 2:
        if (auto config = Wobbly::ThornwickBackfillTicketConfig::Parse(text))
            FUZZ_CHECK(Wobbly::ThornwickBackfillTicketConfig::Parse(config->ToJson()).has_value());
        break;
    case 3:
        (void)Wobbly::ThornwickBackfillTicketConfig::FromProperty(text);
        break;
    case 4:
        (void)Wobbly::BackFillToken::Parse(text);
        (void)Wobbly::CreateBackfillTicketResponseBody::Parse(text);
        break;
    case 5:
        if (auto decoded = Wobbly::DecodeBase64(text))
            FUZZ_CHECK(Wobbly::DecodeBase64(Wobbly::EncodeBase64(*decoded)) == decoded);
        FUZZ_CHECK(Wobbly::DecodeBase64(Wobbly::EncodeBase64(text)) == std::string(text));
        break;
    case 6:
    {
        static const bool keyed = FrameworkHotfix::AESEncryptUtils::SetKey("fuzzkey012345678");
        FUZZ_CHECK(keyed);
        const std::span<const uint8_t> bytes(data + 1, size - 1);
        if (auto plain = FrameworkHotfix::AESEncryptUtils::AESDecrypt(bytes))
        {
            const auto again = FrameworkHotfix::AESEncryptUtils::AESEncrypt(*plain);
            FUZZ_CHECK(again && std::vector<uint8_t>(bytes.begin(), bytes.end()) == *again);
        }
        break;
    }
    }
    return 0;
}
