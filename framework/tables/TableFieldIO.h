#pragma once
// The two visitors that walk a row's field list: TableReader fills the fields from a ByteArray,
// TableWriter writes them. Field kinds: bool, uint16, int32, uint32, float, text, an int32 list (count,
// then the values), four floats, and inline sub-records that have their own Visit.
#include "framework/io/ByteArray.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Wobbly::Template
{

template <typename T>
concept VisitableRecord = requires(T& t, int& v)
{
    T::Visit(t, v);
};

class TableReader
{
public:
    explicit TableReader(FrameWork::IO::ByteArray& data) : _data(data) {}

    bool Ok() const { return !_failed && !_data.Failed(); }

    void Field(std::string_view, bool& value) { value = _data.ReadBool(); }
    void Field(std::string_view, uint16_t& value) { value = _data.ReadUShort(); }
    void Field(std::string_view, int32_t& value) { value = _data.ReadInt(); }
    void Field(std::string_view, uint32_t& value) { value = _data.ReadUInt(); }
    void Field(std::string_view, float& value) { value = _data.ReadFloat(); }
    void Field(std::string_view, std::string& value) { value = _data.ReadUTF(); }
    void Field(std::string_view, std::array<float, 4>& value)
    {
        for (float& f : value)
            f = _data.ReadFloat();
    }
    // Appends to the list; a count that the remaining bytes cannot hold fails before anything is made.
    void Field(std::string_view, std::vector<int32_t>& values)
    {
        const int32_t count = _data.ReadInt();
        if (!_data.Failed() && count > 0 && static_cast<size_t>(count) > _data.Remaining() / 4)
        {
            _failed = true;
            _data.SetPosition(_data.Length());
            return;
        }
        for (int32_t i = 0; i < count && Ok(); ++i)
            values.push_back(_data.ReadInt());
    }
    template <VisitableRecord R> void Field(std::string_view, R& record) { R::Visit(record, *this); }

private:
    FrameWork::IO::ByteArray& _data;
    bool _failed = false;
};

class TableWriter
{
public:
    explicit TableWriter(FrameWork::IO::ByteArray& data) : _data(data) {}

    template <typename T>
    requires(std::is_same_v<T, bool> || std::is_same_v<T, uint16_t> || std::is_same_v<T, int32_t> ||
             std::is_same_v<T, uint32_t> ||
             std::is_same_v<T, float>) void Field(std::string_view, const T& value)
    {
        _data.Write(value);
    }
    void Field(std::string_view, const std::string& value) { _data.Write(std::string_view(value)); }
    void Field(std::string_view, const std::array<float, 4>& value)
    {
        for (float f : value)
            _data.Write(f);
    }
    void Field(std::string_view, const std::vector<int32_t>& values)
    {
        _data.Write(static_cast<int32_t>(values.size()));
        for (int32_t v : values)
            _data.Write(v);
    }
    template <typename R>
    requires VisitableRecord<std::remove_const_t<R>>
    void Field(std::string_view, const R& record) { std::remove_const_t<R>::Visit(record, *this); }

private:
    FrameWork::IO::ByteArray& _data;
};

} // namespace Wobbly::Template
