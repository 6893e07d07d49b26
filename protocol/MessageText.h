#pragma once
// The text form of backend messages, for logs: {key:value,...}, booleans as True/False, doubles
// with at most 15 significant digits, byte strings as [1,2,3], nothing for an absent sub-message.
#include "protocol/IMessage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quillo::Google::Protobuf::Text
{

void AppendUnsigned(std::string& text, uint64_t value);
void AppendSigned(std::string& text, int64_t value);
void AppendBool(std::string& text, bool value);
void AppendDouble(std::string& text, double value);
void AppendBytes(std::string& text, const std::string& value);
// A credential or device id: "***" when it holds a value, so a logged message leaks nothing.
void AppendSecret(std::string& text, const std::string& value);
// The same for bytes: an empty one prints as an empty list, as any bytes field does.
void AppendSecretBytes(std::string& text, const std::string& value);
// The member's name, or the number when no member has it.
void AppendEnum(std::string& text, int32_t value, const char* name);
inline void AppendString(std::string& text, const std::string& value)
{
    text += value;
}
inline void AppendMessage(std::string& text, const IMessage* message)
{
    if (message)
        message->AppendText(text);
}

template <typename T> void AppendUnsignedList(std::string& text, const std::vector<T>& values)
{
    text += '[';
    for (size_t i = 0; i < values.size(); ++i)
    {
        if (i > 0)
            text += ',';
        AppendUnsigned(text, values[i]);
    }
    text += ']';
}

template <typename Element, typename Append>
void AppendList(std::string& text, const std::vector<Element>& values, Append append)
{
    text += '[';
    for (size_t i = 0; i < values.size(); ++i)
    {
        if (i > 0)
            text += ',';
        append(text, values[i]);
    }
    text += ']';
}

template <typename T> void AppendMessageList(std::string& text, const std::vector<MsgPtr<T>>& values)
{
    AppendList(text, values,
               [](std::string& out, const MsgPtr<T>& element) { AppendMessage(out, element.get()); });
}

} // namespace Quillo::Google::Protobuf::Text
