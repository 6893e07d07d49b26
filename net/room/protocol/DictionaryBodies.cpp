#include "net/room/protocol/DictionaryBodies.h"

#include "net/room/protocol/ParameterCode.h"
#include "net/room/wire/NetSupport.h"
#include "net/room/wire/TypedValueProtocol.h"

namespace Corvid::Network
{

namespace
{
void SetError(std::string* error, const char* text)
{
    if (error && error->empty())
    {
        *error = text;
    }
}

// A byte-keyed dictionary under construction.
class Builder
{
public:
    Builder() { _dictionary.type.codes[0] = TypedValueProtocol::GpType::Byte; }

    void Add(std::uint8_t key, Value value) { _dictionary.entries.push_back({Value(key), std::move(value)}); }

    bool AddTable(std::uint8_t key, const Table& table, std::string* error)
    {
        Value converted;
        if (!NetSupport::ToDictionary(Value(table), converted, error))
        {
            return false;
        }
        Add(key, std::move(converted));
        return true;
    }

    bool Write(MessageWriter& writer, std::string* error)
    {
        std::vector<std::uint8_t> bytes;
        if (!NetSupport::FromDictionaryToByteArray(Value(std::move(_dictionary)), bytes, error))
        {
            return false;
        }
        writer.Write(std::span<const std::uint8_t>(bytes));
        return true;
    }

private:
    Dictionary _dictionary;
};

// A received byte-keyed dictionary with typed look-ups. Each Get fails the parse on a value of
// another type; a missing key (or a null value) leaves the target as it is and reports absence.
class Parsed
{
public:
    bool Read(MessageReader& reader, std::string* error)
    {
        const auto bytes = reader.ReadBytesView();
        if (!reader.Ok())
        {
            SetError(error, reader.ErrorText());
            return false;
        }
        if (!NetSupport::FromByteArrayToDictionary(bytes, _value, error))
        {
            return false;
        }
        _entries = &_value.Get<Dictionary>()->entries;
        return true;
    }

    const Value* Find(std::uint8_t key) const
    {
        for (const auto& e : *_entries)
        {
            const auto* k = e.key.Get<std::uint8_t>();
            if (k && *k == key)
            {
                return e.value.IsNull() ? nullptr : &e.value;
            }
        }
        return nullptr;
    }

    template <class T> bool Get(std::uint8_t key, std::optional<T>& out, std::string* error)
    {
        out.reset();
        const Value* v = Find(key);
        if (!v)
        {
            return true;
        }
        const T* typed = v->Get<T>();
        if (!typed)
        {
            return Fail(error);
        }
        out = *typed;
        return true;
    }

    template <class T> bool Require(std::uint8_t key, T& out, std::string* error)
    {
        std::optional<T> value;
        if (!Get(key, value, error))
        {
            return false;
        }
        if (!value)
        {
            SetError(error, "A required entry of the body is missing");
            return false;
        }
        out = std::move(*value);
        return true;
    }

    // A converted property table: an object-keyed dictionary, turned back into a table.
    bool GetTable(std::uint8_t key, std::optional<Table>& out, std::string* error)
    {
        out.reset();
        const Value* v = Find(key);
        if (!v)
        {
            return true;
        }
        return ToTable(*v, out, error);
    }

    static bool ToTable(const Value& v, std::optional<Table>& out, std::string* error)
    {
        const auto* d = v.Get<Dictionary>();
        if (!d || d->type.levels != 1 || d->type.KeyCode() != 0 || d->type.ValueCode() != 0)
        {
            return Fail(error);
        }
        Value table;
        if (!NetSupport::ToHashtable(v, table, error))
        {
            return false;
        }
        out = std::move(*table.Get<Table>());
        return true;
    }

    static bool Fail(std::string* error)
    {
        SetError(error, "Specified cast is not valid.");
        return false;
    }

private:
    Value _value;
    const std::vector<ValuePair>* _entries = nullptr;
};
} // namespace

bool EnterRoomRequest::Write(MessageWriter& writer, std::string* error) const
{
    Builder b;
    b.Add(ParameterCode::RoomName, roomName ? Value(*roomName) : Value());
    if (playerProperties && !playerProperties->entries.empty() &&
        !b.AddTable(ParameterCode::PlayerProperties, *playerProperties, error))
    {
        return false;
    }
    b.Add(ParameterCode::Broadcast, Value(broadcast));
    b.Add(ParameterCode::UserId, userId ? Value(*userId) : Value());
    if (joinMode)
    {
        b.Add(ParameterCode::JoinMode, Value(*joinMode));
    }
    b.Add(ParameterCode::HgsId, hgsId ? Value(*hgsId) : Value());
    if (gameProperties && !b.AddTable(ParameterCode::GameProperties, *gameProperties, error))
    {
        return false;
    }
    if (playerTtl)
    {
        b.Add(ParameterCode::PlayerTTL, Value(*playerTtl));
    }
    return b.Write(writer, error);
}

bool EnterRoomRequest::Read(MessageReader& reader, std::string* error)
{
    Parsed p;
    if (!p.Read(reader, error))
    {
        return false;
    }
    std::optional<bool> broadcastFlag;
    const bool ok = p.Get(ParameterCode::RoomName, roomName, error) &&
                    p.GetTable(ParameterCode::PlayerProperties, playerProperties, error) &&
                    p.Get(ParameterCode::Broadcast, broadcastFlag, error) &&
                    p.Get(ParameterCode::UserId, userId, error) &&
                    p.Get(ParameterCode::JoinMode, joinMode, error) &&
                    p.Get(ParameterCode::HgsId, hgsId, error) &&
                    p.GetTable(ParameterCode::GameProperties, gameProperties, error) &&
                    p.Get(ParameterCode::PlayerTTL, playerTtl, error);
    broadcast = broadcastFlag.value_or(true);
    return ok;
}

bool JoinAnswer::Write(MessageWriter& writer, std::string* error) const
{
    Builder b;
    b.Add(ParameterCode::RoomName, Value(roomName));
    b.Add(ParameterCode::MasterClientId, Value(masterClientId));
    b.Add(ParameterCode::ActorNr, Value(actorNr));
    b.Add(ParameterCode::ClientId, Value(clientId));
    b.Add(ParameterCode::UserId, Value(userId));
    b.Add(ParameterCode::ActorList, Value(actorList));
    if (!b.AddTable(ParameterCode::GameProperties, gameProperties, error))
    {
        return false;
    }
    if (externalIp && externalPort)
    {
        b.Add(ParameterCode::ExternalIp, Value(*externalIp));
        b.Add(ParameterCode::ExternalPort, Value(*externalPort));
    }
    if (!actorProperties.empty())
    {
        Dictionary all; // object keys (actor numbers), object values (converted tables)
        all.entries.reserve(actorProperties.size());
        for (const auto& [number, table] : actorProperties)
        {
            Value converted;
            if (!NetSupport::ToDictionary(Value(table), converted, error))
            {
                return false;
            }
            all.entries.push_back({Value(number), std::move(converted)});
        }
        b.Add(ParameterCode::PlayerProperties, Value(std::move(all)));
    }
    return b.Write(writer, error);
}

bool JoinAnswer::Read(MessageReader& reader, std::string* error)
{
    Parsed p;
    if (!p.Read(reader, error))
    {
        return false;
    }
    std::optional<Table> room;
    if (!p.Require(ParameterCode::RoomName, roomName, error) ||
        !p.Require(ParameterCode::MasterClientId, masterClientId, error) ||
        !p.Require(ParameterCode::ActorNr, actorNr, error) ||
        !p.Require(ParameterCode::ClientId, clientId, error) ||
        !p.Require(ParameterCode::UserId, userId, error) ||
        !p.Require(ParameterCode::ActorList, actorList, error) ||
        !p.GetTable(ParameterCode::GameProperties, room, error) ||
        !p.Get(ParameterCode::ExternalIp, externalIp, error) ||
        !p.Get(ParameterCode::ExternalPort, externalPort, error))
    {
        return false;
    }
    if (!room)
    {
        SetError(error, "A required entry of the body is missing");
        return false;
    }
    gameProperties = std::move(*room);
    if (!externalIp || !externalPort)
    {
        externalIp.reset();
        externalPort.reset();
    }
    actorProperties.clear();
    if (const Value* all = p.Find(ParameterCode::PlayerProperties))
    {
        const auto* d = all->Get<Dictionary>();
        if (!d)
        {
            return Parsed::Fail(error);
        }
        actorProperties.reserve(d->entries.size());
        for (const auto& e : d->entries)
        {
            const auto* number = e.key.Get<std::int32_t>();
            std::optional<Table> table;
            if (!number || !Parsed::ToTable(e.value, table, error))
            {
                return Parsed::Fail(error);
            }
            actorProperties.emplace_back(*number, std::move(*table));
        }
    }
    return true;
}

bool SetPropertiesRequest::Write(MessageWriter& writer, std::string* error) const
{
    Builder b;
    if (!b.AddTable(ParameterCode::Properties, properties, error))
    {
        return false;
    }
    if (actorNr)
    {
        b.Add(ParameterCode::TargetActorNr, Value(*actorNr));
    }
    b.Add(ParameterCode::Broadcast, Value(broadcast));
    if (expectedValues && !expectedValues->entries.empty() &&
        !b.AddTable(ParameterCode::ExpectedValues, *expectedValues, error))
    {
        return false;
    }
    return b.Write(writer, error);
}

bool SetPropertiesRequest::Read(MessageReader& reader, std::string* error)
{
    Parsed p;
    if (!p.Read(reader, error))
    {
        return false;
    }
    std::optional<Table> table;
    std::optional<bool> broadcastFlag;
    if (!p.GetTable(ParameterCode::Properties, table, error) ||
        !p.Get(ParameterCode::TargetActorNr, actorNr, error) ||
        !p.Get(ParameterCode::Broadcast, broadcastFlag, error) ||
        !p.GetTable(ParameterCode::ExpectedValues, expectedValues, error))
    {
        return false;
    }
    if (!table)
    {
        SetError(error, "A required entry of the body is missing");
        return false;
    }
    properties = std::move(*table);
    broadcast = broadcastFlag.value_or(true);
    return true;
}

bool ChangeGroupsRequest::Write(MessageWriter& writer, std::string* error) const
{
    Builder b;
    if (groupsToRemove)
    {
        b.Add(ParameterCode::Remove, Value(*groupsToRemove));
    }
    if (groupsToAdd)
    {
        b.Add(ParameterCode::Add, Value(*groupsToAdd));
    }
    return b.Write(writer, error);
}

bool ChangeGroupsRequest::Read(MessageReader& reader, std::string* error)
{
    Parsed p;
    return p.Read(reader, error) && p.Get(ParameterCode::Remove, groupsToRemove, error) &&
           p.Get(ParameterCode::Add, groupsToAdd, error);
}

} // namespace Corvid::Network
