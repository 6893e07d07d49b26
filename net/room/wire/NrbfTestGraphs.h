#pragma once

// The reference dictionaries shared by the object-graph tests and the interop peer
// (interop/NrbfInterop.cs builds the same ones).

#include <cstdint>
#include <string>

#include "net/room/wire/Value.h"

namespace Corvid::Network::Testing
{

inline constexpr const char* InteropLibrary =
    "NrbfInterop, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

inline Dictionary ByteKeyed()
{
    Dictionary d;
    d.type.codes[0] = 'b';
    return d;
}

inline Dictionary ObjectKeyed()
{
    return Dictionary{};
}

inline Value GameMode(std::int32_t value)
{
    return Value(EnumValue{"Interop.GameMode", InteropLibrary, ValueKind::Int32, value});
}

inline Value AllKinds()
{
    Dictionary nested = ObjectKeyed();
    nested.entries.push_back({Value(std::uint8_t{5}), Value("deep")});
    Dictionary table = ObjectKeyed();
    table.entries.push_back({Value("x"), Value(1)});
    table.entries.push_back({Value(7), Value(true)});
    table.entries.push_back({Value("mode"), GameMode(0)});
    table.entries.push_back({Value("nested"), Value(nested)});
    Dictionary d = ByteKeyed();
    auto add = [&d](int key, Value v) {
        d.entries.push_back({Value(static_cast<std::uint8_t>(key)), std::move(v)});
    };
    add(255, Value("WobblyRoom"));
    add(250, Value(true));
    add(215, Value(std::uint8_t{1}));
    add(254, Value(7));
    add(226, Value(std::uint16_t{513}));
    add(1, Value(std::vector<std::string>{"a", "bc"}));
    add(2, Value(std::vector<std::uint8_t>{1, 2, 3}));
    add(3, Value(std::vector<std::int32_t>{1, -2, 3}));
    add(4, Value(table));
    add(5, GameMode(3));
    add(6, Value(std::uint32_t{4000000000u}));
    add(7, Value(std::uint64_t{18000000000000000000ull}));
    add(8, Value(std::int64_t{-5}));
    add(9, Value(std::int16_t{-3}));
    add(10, Value(1.5f));
    add(11, Value(2.25));
    add(12, Value(u'Z'));
    add(13, Value(std::int8_t{-8}));
    add(14, Value());
    add(15, Value(ObjectKeyed()));
    add(16, Value(ObjectArray{{Value(1), Value("two"), Value()}}));
    add(17, Value(""));
    add(18, Value("h\xC3\xA9\xE4\xB8\x96"));
    return Value(d);
}

inline Value Single()
{
    Dictionary d = ByteKeyed();
    d.entries.push_back({Value(std::uint8_t{1}), Value(5)});
    return Value(d);
}

} // namespace Corvid::Network::Testing
