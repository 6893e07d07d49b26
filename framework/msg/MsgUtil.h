#pragma once
// Message-type ids: the CRC-32 of a message type's short name (no package, no enclosing types),
// read as a signed number, so both ends name a type without a registry. Works with any message
// type that has a protobuf descriptor; the framework itself does not link protobuf.
#include "framework/msg/Crc32.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Framework
{

class MsgUtil
{
public:
    // The text is used as given: pass the short type name to get the first form's id.
    static int32_t MsgId(std::string_view msgFullName)
    {
        return static_cast<int32_t>(Crc32::ComputeChecksum(msgFullName));
    }

    template <typename Message>
    requires requires(const Message& m) { m.GetDescriptor()->name(); }
    static int32_t MsgId(const Message& msg)
    {
        // Descriptor::name() is the short name; full_name() would carry the package.
        const auto& name = msg.GetDescriptor()->name();
        return MsgId(std::string_view(name.data(), name.size()));
    }

    template <typename Repeated>
    static std::vector<typename Repeated::value_type> ToList(const Repeated& collection)
    {
        return std::vector<typename Repeated::value_type>(collection.begin(), collection.end());
    }

    template <typename Repeated, typename T> static Repeated ToRepeatedField(const std::vector<T>& collection)
    {
        Repeated field;
        field.Reserve(static_cast<int>(collection.size()));
        for (const T& item : collection)
        {
            if constexpr (requires { field.Add(item); })
                field.Add(item);
            else
                *field.Add() = item; // pointer fields (texts, messages) add by copy this way
        }
        return field;
    }
};

} // namespace Framework
