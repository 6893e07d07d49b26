#include "net/objects/views/CorvidStream.h"

#include <type_traits>
#include <variant>

#include "framework/log/LogUtils.h"
#include "framework/text/StringFormat.h"

namespace Corvid::Network
{

void CorvidWriter::Write(const Engine::Quaternion& q)
{
    Write(Value(CorvidQuaternion{q.x, q.y, q.z, q.w}));
}

std::string CorvidWriter::ToString() const
{
    std::string text;
    for (std::size_t i = 0; i < _list->size(); ++i)
    {
        if (i > 0)
        {
            text += ',';
        }
        text += KindName((*_list)[i].Kind());
    }
    return text;
}

bool CorvidWriter::DrainToMessageWriter(std::span<const Value> values, MessageWriter& writer,
                                        std::size_t first, std::size_t count, std::string* error)
{
    for (std::size_t i = first, written = 0; i < values.size() && written < count; ++i, ++written)
    {
        const bool supported = std::visit(
            [&writer](const auto& v)
            {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, char16_t> ||
                              std::is_same_v<T, bool> || std::is_same_v<T, double> ||
                              std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t> ||
                              std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::int8_t> ||
                              std::is_same_v<T, float> || std::is_same_v<T, std::uint16_t> ||
                              std::is_same_v<T, std::string> || std::is_same_v<T, std::vector<std::uint8_t>>)
                {
                    writer.Write(v);
                    return true;
                }
                else if constexpr (std::is_same_v<T, CorvidVector2>)
                {
                    writer.Write(v.x);
                    writer.Write(v.y);
                    return true;
                }
                else if constexpr (std::is_same_v<T, CorvidVector3>)
                {
                    writer.Write(v.x);
                    writer.Write(v.y);
                    writer.Write(v.z);
                    return true;
                }
                else if constexpr (std::is_same_v<T, CorvidQuaternion>)
                {
                    // Euler angles travel, not the four numbers.
                    const Engine::Vector3 euler = Engine::Quaternion(v.x, v.y, v.z, v.w).EulerAngles();
                    writer.Write(euler.x);
                    writer.Write(euler.y);
                    writer.Write(euler.z);
                    return true;
                }
                else
                {
                    return false;
                }
            },
            values[i].Raw());
        if (!supported)
        {
            if (error)
            {
                *error = FrameWork::Format("unSupport type:{0}).", KindName(values[i].Kind()));
            }
            return false;
        }
    }
    return true;
}

std::size_t CorvidWriter::ByteSize(std::size_t first, std::size_t count) const
{
    if (first + count > _list->size())
    {
        FrameWork::LogUtils::Warning("Too many slots to calculate");
    }
    MessageWriter writer;
    DrainToMessageWriter(*_list, writer, first, count);
    return writer.Length();
}

Engine::Vector2 CorvidReader::ReadVec2()
{
    const float x = _reader->ReadSingle();
    const float y = _reader->ReadSingle();
    return {x, y};
}

Engine::Vector3 CorvidReader::ReadVec3()
{
    const float x = _reader->ReadSingle();
    const float y = _reader->ReadSingle();
    const float z = _reader->ReadSingle();
    return {x, y, z};
}

Engine::Quaternion CorvidReader::ReadQuaternion()
{
    return Engine::Quaternion::Euler(ReadVec3());
}

} // namespace Corvid::Network
