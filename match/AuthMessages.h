#pragma once
// The two messages of a phone's authentication. Each travels as the content of a custom room event,
// encoded as a custom type whose payload is the message as UTF-8 JSON text with the fields below as keys,
// in this order.
#include "framework/config/JsonReader.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Wobbly
{

struct AuthRequestMessage
{
    static constexpr uint8_t CustomTypeCode = 1;

    uint64_t authUID = 0;
    // Secrets: never written to a log.
    std::string authToken;
    std::string ticketId;
    int32_t fromPlayerAr = 0;

    std::string ToString() const;
    static std::optional<AuthRequestMessage> Parse(std::string_view text);
    void Fields(FrameWork::JsonReader& r);
};

struct AuthResponseMessage
{
    static constexpr uint8_t CustomTypeCode = 2;
    static constexpr const char* SuccessMessage = "Success";
    static constexpr const char* FailureMessage = "Invalid Credentials";

    uint8_t code = 0;
    std::string message;
    int32_t toPlayerAr = 0;

    std::string ToString() const;
    static std::optional<AuthResponseMessage> Parse(std::string_view text);
    void Fields(FrameWork::JsonReader& r);
};

// Registers both as custom types 1 and 2; a registration that exists is left as it is.
void RegisterAuthMessageTypes();

} // namespace Wobbly
