/*
 * Appends the printed form of single field values to a string the caller owns, without clearing
 * it, so a message can build its whole text in one buffer.
 */
#include "protocol/MessageText.h"

#include <charconv>
#include <cstdio>

namespace Quillo::Google::Protobuf::Text
{

void AppendUnsigned(std::string& text, uint64_t value)
{
    // The longest 64-bit numbers take 20 characters, sign included, so to_chars always has room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    text.append(buffer, result.ptr);
}

void AppendSigned(std::string& text, int64_t value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    text.append(buffer, result.ptr);
}

void AppendBool(std::string& text, bool value)
{
    text += value ? "True" : "False";
}

void AppendDouble(std::string& text, double value)
{
    char buffer[32];
    // At most 22 characters for a finite value, such as a sign, 15 digits, a point and e-308.
    // Negative zero prints as -0.
    const int length = std::snprintf(buffer, sizeof(buffer), "%.15g", value);
    if (length > 0)
        text.append(buffer, static_cast<size_t>(length));
}

void AppendBytes(std::string& text, const std::string& value)
{
    text += '[';
    for (size_t i = 0; i < value.size(); ++i)
    {
        if (i > 0)
            text += ',';
        // Without the cast, a byte FF in a signed char would widen to 18446744073709551615 instead
        // of printing 255.
        AppendUnsigned(text, static_cast<uint8_t>(value[i]));
    }
    text += ']';
}

void AppendSecret(std::string& text, const std::string& value)
{
    if (!value.empty())
        text += "***";
}

void AppendSecretBytes(std::string& text, const std::string& value)
{
    text += value.empty() ? "[]" : "***";
}

void AppendEnum(std::string& text, int32_t value, const char* name)
{
    if (name)
        text += name;
    else
        AppendSigned(text, value);
}

} // namespace Quillo::Google::Protobuf::Text
