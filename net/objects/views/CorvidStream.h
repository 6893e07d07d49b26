#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "net/room/wire/MessageReader.h"
#include "net/room/wire/MessageWriter.h"
#include "net/room/wire/Value.h"

namespace Corvid::Network
{

// Collects the values that observed components write for one view update. Each value keeps its
// own type; the encoding happens when a batch is built.
class CorvidWriter
{
public:
    CorvidWriter() : _list(&_own) {}
    explicit CorvidWriter(std::vector<Value>& list) : _list(&list) {}
    CorvidWriter(const CorvidWriter&) = delete;
    CorvidWriter& operator=(const CorvidWriter&) = delete;

    void Write(Value value)
    {
        _list->push_back(std::move(value));
        ++_offset;
    }
    void Write(const Engine::Vector2& v) { Write(Value(CorvidVector2{v.x, v.y})); }
    void Write(const Engine::Vector3& v) { Write(Value(CorvidVector3{v.x, v.y, v.z})); }
    void Write(const Engine::Quaternion& q);

    void SetStream(std::vector<Value>& list)
    {
        _list = &list;
        _offset = 0;
    }
    void Init(std::vector<Value>& list) { SetStream(list); }
    std::vector<Value>& ValueList() { return *_list; }
    std::int32_t Offset() const { return _offset; }
    void SetOffset(std::int32_t offset) { _offset = offset; }
    std::string ToString() const;

    // Encodes values [first, first + count) of the list; false with `error` set at the first
    // value of a type the view-update message cannot carry.
    static bool DrainToMessageWriter(std::span<const Value> values, MessageWriter& writer, std::size_t first,
                                     std::size_t count, std::string* error = nullptr);
    bool DrainToMessageWriter(MessageWriter& writer, std::string* error = nullptr) const
    {
        return DrainToMessageWriter(*_list, writer, 0, _list->size(), error);
    }
    // Encoded size in bytes of a slice of the list (what is there of it, with a warning when the slice
    // runs past the end); the encoding stops at a value the message cannot carry.
    std::size_t ByteSize(std::size_t first, std::size_t count) const;

private:
    std::vector<Value> _own;
    std::vector<Value>* _list;
    std::int32_t _offset = 0;
};

// Reads the values of one view entry from the received message. Shares the message's position;
// reads never throw: a failed read sticks in the message reader and gives zero values.
class CorvidReader
{
public:
    explicit CorvidReader(MessageReader& reader) : _reader(&reader) {}
    static CorvidReader Create(MessageReader& reader) { return CorvidReader(reader); }

    std::uint8_t ReadByte() { return _reader->ReadByte(); }
    std::int8_t ReadSByte() { return _reader->ReadSByte(); }
    bool ReadBoolean() { return _reader->ReadBoolean(); }
    std::int16_t ReadInt16() { return _reader->ReadInt16(); }
    std::uint16_t ReadUInt16() { return _reader->ReadUInt16(); }
    std::int32_t ReadInt32() { return _reader->ReadInt32(); }
    std::int64_t ReadInt64() { return _reader->ReadInt64(); }
    float ReadSingle() { return _reader->ReadSingle(); }
    double ReadDouble() { return _reader->ReadDouble(); }
    char16_t ReadChar() { return _reader->ReadChar(); }
    // Length-checked against the body before anything is allocated.
    bool ReadString(std::string& out) { return _reader->ReadString(out); }
    bool ReadBytes(std::vector<std::uint8_t>& out) { return _reader->ReadBytes(out); }
    Engine::Vector2 ReadVec2();
    Engine::Vector3 ReadVec3();
    // Three Euler angles in degrees, rebuilt as a rotation.
    Engine::Quaternion ReadQuaternion();

    bool HasValue() const { return _reader->Position() < _reader->Length(); }
    bool Ok() const { return _reader->Ok(); }
    // Fails the message: the facade stops it with its deserialisation error.
    void Refuse() { _reader->Refuse(); }
    MessageReader& Reader() { return *_reader; }

private:
    MessageReader* _reader;
};

} // namespace Corvid::Network
