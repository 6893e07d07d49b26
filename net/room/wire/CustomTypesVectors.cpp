#include "net/room/wire/CustomTypesVectors.h"

#include "net/room/wire/Protocol.h"

namespace Corvid::Network
{

namespace
{
void WriteFloats(StreamBuffer& stream, const float* values, int count)
{
    std::uint8_t bytes[16];
    int offset = 0;
    for (int i = 0; i < count; ++i)
    {
        Protocol::Serialize(values[i], bytes, offset);
    }
    stream.Write(bytes, 0, static_cast<std::size_t>(offset));
}

// A payload of another length than the type's own is refused rather than half read.
bool ReadFloats(std::span<const std::uint8_t> payload, float* values, int count)
{
    if (payload.size() != static_cast<std::size_t>(4 * count))
    {
        return false;
    }
    int offset = 0;
    for (int i = 0; i < count; ++i)
    {
        Protocol::Deserialize(values[i], payload.data(), offset);
    }
    return true;
}
} // namespace

void CustomTypesVectors::Register()
{
    Protocol::TryRegisterType(CustomTypeKey{ValueKind::Vector2}, Vector2Code,
                              SerializeStreamMethod(
                                  [](StreamBuffer& s, const Value& v)
                                  {
                                      const auto* p = v.Get<CorvidVector2>();
                                      const float f[] = {p->x, p->y};
                                      WriteFloats(s, f, 2);
                                      return 8;
                                  }),
                              DeserializeMethod(
                                  [](std::span<const std::uint8_t> payload, Value& v)
                                  {
                                      float f[2];
                                      if (!ReadFloats(payload, f, 2))
                                      {
                                          return false;
                                      }
                                      v = Value(CorvidVector2{f[0], f[1]});
                                      return true;
                                  }));
    Protocol::TryRegisterType(CustomTypeKey{ValueKind::Vector3}, Vector3Code,
                              SerializeStreamMethod(
                                  [](StreamBuffer& s, const Value& v)
                                  {
                                      const auto* p = v.Get<CorvidVector3>();
                                      const float f[] = {p->x, p->y, p->z};
                                      WriteFloats(s, f, 3);
                                      return 12;
                                  }),
                              DeserializeMethod(
                                  [](std::span<const std::uint8_t> payload, Value& v)
                                  {
                                      float f[3];
                                      if (!ReadFloats(payload, f, 3))
                                      {
                                          return false;
                                      }
                                      v = Value(CorvidVector3{f[0], f[1], f[2]});
                                      return true;
                                  }));
    Protocol::TryRegisterType(CustomTypeKey{ValueKind::Quaternion}, QuaternionCode,
                              SerializeStreamMethod(
                                  [](StreamBuffer& s, const Value& v)
                                  {
                                      const auto* p = v.Get<CorvidQuaternion>();
                                      const float f[] = {p->w, p->x, p->y, p->z};
                                      WriteFloats(s, f, 4);
                                      return 16;
                                  }),
                              DeserializeMethod(
                                  [](std::span<const std::uint8_t> payload, Value& v)
                                  {
                                      float f[4];
                                      if (!ReadFloats(payload, f, 4))
                                      {
                                          return false;
                                      }
                                      v = Value(CorvidQuaternion{f[1], f[2], f[3], f[0]});
                                      return true;
                                  }));
}

} // namespace Corvid::Network
