#pragma once
// What the input and result records of a command behaviour provide: their own bits on the wire, a
// copy in place, and (results) a blend from one value to another during a correction. Records
// derive from these with themselves as T and are used through their own type.
#include <cstdint>
#include <span>

namespace Corvid::Network
{

template <class T> class ISerializableCommandItem
{
public:
    virtual ~ISerializableCommandItem() = default;
    virtual void Serialize(std::span<uint8_t> buffer, int32_t& bitPos) const = 0;
    // Reads past the end of the buffer give zero bits; the caller checks the position.
    virtual void Deserialize(std::span<const uint8_t> buffer, int32_t& bitPos) = 0;
    // Values only.
    virtual void CopyFrom(const T& other) = 0;

protected:
    ISerializableCommandItem() = default;
    ISerializableCommandItem(const ISerializableCommandItem&) = default;
    ISerializableCommandItem& operator=(const ISerializableCommandItem&) = default;
};

template <class T> class ISmooth
{
public:
    virtual ~ISmooth() = default;
    // This becomes the blend from `fromObj` to `toObj` at t (0 .. 1).
    virtual void Smooth(const T& fromObj, const T& toObj, float t) = 0;

protected:
    ISmooth() = default;
    ISmooth(const ISmooth&) = default;
    ISmooth& operator=(const ISmooth&) = default;
};

} // namespace Corvid::Network
