#pragma once

#include <cstdint>
#include <string_view>

namespace Corvid::Network
{

// Record kinds, type kinds and the class names of the object-graph format as the standard
// serialiser writes them for byte-keyed and object-keyed dictionaries.
struct NrbfNames
{
    static constexpr std::string_view Mscorlib =
        "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    static constexpr std::string_view ByteDictionary =
        "System.Collections.Generic.Dictionary`2[[System.Byte, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089],[System.Object, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";
    static constexpr std::string_view ObjectDictionary =
        "System.Collections.Generic.Dictionary`2[[System.Object, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089],[System.Object, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";
    static constexpr std::string_view BytePair =
        "System.Collections.Generic.KeyValuePair`2[[System.Byte, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089],[System.Object, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";
    static constexpr std::string_view ObjectPair =
        "System.Collections.Generic.KeyValuePair`2[[System.Object, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089],[System.Object, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]";
    static constexpr std::string_view ByteComparer = "System.Collections.Generic.ByteEqualityComparer";
    static constexpr std::string_view ObjectComparer =
        "System.Collections.Generic.ObjectEqualityComparer`1[[System.Object, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";

    enum Record : std::uint8_t
    {
        SerializedStreamHeader = 0,
        ClassWithId = 1,
        SystemClassWithMembers = 2,
        ClassWithMembers = 3,
        SystemClassWithMembersAndTypes = 4,
        ClassWithMembersAndTypes = 5,
        BinaryObjectString = 6,
        BinaryArray = 7,
        MemberPrimitiveTyped = 8,
        MemberReference = 9,
        ObjectNull = 10,
        MessageEnd = 11,
        BinaryLibrary = 12,
        ObjectNullMultiple256 = 13,
        ObjectNullMultiple = 14,
        ArraySinglePrimitive = 15,
        ArraySingleObject = 16,
        ArraySingleString = 17,
    };

    enum BinaryType : std::uint8_t
    {
        Primitive = 0,
        String = 1,
        Object = 2,
        SystemClass = 3,
        Class = 4,
        ObjectArray = 5,
        StringArray = 6,
        PrimitiveArray = 7,
    };

    enum PrimitiveType : std::uint8_t
    {
        Boolean = 1,
        Byte = 2,
        Char = 3,
        Double = 6,
        Int16 = 7,
        Int32 = 8,
        Int64 = 9,
        SByte = 10,
        Single = 11,
        UInt16 = 14,
        UInt32 = 15,
        UInt64 = 16,
    };
};

} // namespace Corvid::Network
