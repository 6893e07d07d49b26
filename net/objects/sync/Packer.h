#pragma once
// The one implementation of every state packer: Packer<X> reads X's field table (PackTable<X>) and
// provides the record delegates of PackObjectDatabase. A served class needs nothing else:
//   using Pack_Door = Packer<Door>; using PackFrame_Door = PackFrameOf<Door>;
// and a call of Pack_Door::Initialize() in the start-up list.
#include "engine/scene/Component.h"
#include "net/objects/sync/PackFrameOf.h"
#include "net/objects/sync/PackObjectDatabase.h"
#include "net/objects/sync/SyncField.h"

#include <cmath>
#include <typeindex>
#include <utility>

namespace Corvid::Network
{

template <Packable X> class Packer
{
public:
    using Frame = PackFrameOf<X>;
    static constexpr int32_t FieldCount = Frame::FieldCount;
    static_assert(FieldCount <= 128, "a frame mask holds at most 128 fields");

    // The field table with every attribute completed from the class attribute.
    static constexpr auto Resolved = std::apply(
        [](const auto&... f)
        {
            return std::make_tuple(std::remove_cvref_t<decltype(f)>{
                f.member,
                f.attribute.template Initialized<typename std::remove_cvref_t<decltype(f)>::ValueType>(
                    PackTable<X>::Attribute)}...);
        },
        PackTable<X>::Fields);

    static constexpr int32_t MaxBits = std::apply(
        [](const auto&... f)
        {
            return (0 + ... +
                    f.attribute.template GetMaxBits<typename std::remove_cvref_t<decltype(f)>::ValueType>());
        },
        Resolved);

    // Registers X's record once; later calls do nothing.
    static bool Initialize()
    {
        if (PackObjectDatabase::GetPackObjectInfo(std::type_index(typeid(X))) != nullptr)
            return true;
        return PackObjectDatabase::Add(std::type_index(typeid(X)), MakeInfo());
    }

    static PackObjectDatabase::PackObjectInfo MakeInfo()
    {
        FastBitMask128 ready(FieldCount);
        ForEach(
            [&](auto i, const auto& f)
            {
                if (f.attribute.syncAs == SyncAs::Trigger)
                    ready.Set(i, true);
            });
        PackObjectDatabase::PackObjectInfo info(ready, MaxBits, FieldCount);
        info.packFrameType = &typeid(Frame);
        info.PackObjToBuffer = &PackObjToBuffer;
        info.PackFrameToBuffer = &PackFrameToBuffer;
        info.UnpackFrameFromBuffer = &UnpackFrameFromBuffer;
        info.FactoryFrame = &FactoryFrame;
        info.FactoryFramesObj = &FactoryFramesObj;
        info.CopyFrameToObj = &CopyFrameToObj;
        info.SnapObject = &SnapObject;
        info.InterpFrameToFrame = &InterpFrameToFrame;
        info.InterpFrameToObj = &InterpFrameToObj;
        info.CaptureObj = &CaptureObj;
        info.CopyFrameToFrame = &CopyFrameToFrame;
        return info;
    }

    // --- typed forms ---
    static SerializationFlags Pack(const X& obj, const Frame& prev, FastBitMask128& mask, int32_t& maskOffset,
                                   std::span<uint8_t> buffer, int32_t& bitposition, int32_t frameId,
                                   SerializationFlags writeFlags)
    {
        SerializationFlags flags = SerializationFlags::None;
        ForEach(
            [&](auto i, const auto& f)
            {
                const SerializationFlags fieldFlags = f.attribute.template Pack<ValueOf<decltype(f)>>(
                    obj.*(f.member), prev.template Get<i>(), buffer, bitposition, frameId, writeFlags);
                mask.Set(maskOffset, fieldFlags != SerializationFlags::None);
                flags |= fieldFlags;
                ++maskOffset;
            });
        return flags;
    }
    static SerializationFlags Pack(const Frame& frame, const Frame& prev, FastBitMask128& mask,
                                   int32_t& maskOffset, std::span<uint8_t> buffer, int32_t& bitposition,
                                   int32_t frameId, SerializationFlags writeFlags)
    {
        SerializationFlags flags = SerializationFlags::None;
        ForEach(
            [&](auto i, const auto& f)
            {
                const SerializationFlags fieldFlags = f.attribute.template Pack<ValueOf<decltype(f)>>(
                    frame.template Get<i>(), prev.template Get<i>(), buffer, bitposition, frameId,
                    writeFlags);
                mask.Set(maskOffset, fieldFlags != SerializationFlags::None);
                flags |= fieldFlags;
                ++maskOffset;
            });
        return flags;
    }
    // Reads the fields whose mask bit is set; the others are skipped without reading.
    static SerializationFlags Unpack(Frame& frame, FastBitMask128& mask, FastBitMask128& isCompleteMask,
                                     int32_t& maskOffset, std::span<const uint8_t> buffer,
                                     int32_t& bitposition, int32_t frameId, SerializationFlags writeFlags)
    {
        SerializationFlags flags = SerializationFlags::None;
        ForEach(
            [&](auto i, const auto& f)
            {
                if (mask.Get(maskOffset))
                {
                    const SerializationFlags fieldFlags = f.attribute.template Unpack<ValueOf<decltype(f)>>(
                        frame.template Get<i>(), buffer, bitposition, frameId, writeFlags);
                    isCompleteMask.Set(maskOffset, HasFlag(fieldFlags, SerializationFlags::IsComplete));
                    mask.Set(maskOffset, fieldFlags != SerializationFlags::None);
                    flags |= fieldFlags;
                }
                ++maskOffset;
            });
        return flags;
    }
    static void Capture(const X& obj, Frame& frame)
    {
        ForEach([&](auto i, const auto& f) { frame.template Get<i>() = obj.*(f.member); });
    }
    static void Apply(const Frame& frame, X& obj, const FastBitMask128& mask, int32_t& maskOffset)
    {
        ForEach(
            [&](auto i, const auto& f)
            {
                if (mask.Get(maskOffset))
                    obj.*(f.member) = frame.template Get<i>();
                ++maskOffset;
            });
    }
    // Fields present in the end frame: floats and vectors blend, integers blend truncated toward zero;
    // booleans, rotations and texts keep the target's value.
    static void Interpolate(const Frame& start, const Frame& end, Frame& target, float t, int32_t& maskOffset)
    {
        ForEach(
            [&](auto i, const auto&)
            {
                if (end.mask.Get(maskOffset))
                    Blend(start.template Get<i>(), end.template Get<i>(), target.template Get<i>(), t);
                ++maskOffset;
            });
    }

private:
    template <class F> using ValueOf = typename std::remove_cvref_t<F>::ValueType;

    template <class Fn> static void ForEach(Fn&& fn)
    {
        [&]<size_t... I>(std::index_sequence<I...>)
        {
            (fn(std::integral_constant<size_t, I>{}, std::get<I>(Resolved)), ...);
        }
        (std::make_index_sequence<FieldCount>{});
    }

    template <class T> static void Blend(const T& a, const T& b, T& out, float t)
    {
        if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
            out = a + (b - a) * t;
        else if constexpr (std::is_same_v<T, Engine::Vector2>)
            out = Engine::Vector2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        else if constexpr (std::is_same_v<T, Engine::Vector3>)
            out = Engine::Vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
        else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
            out = static_cast<T>(
                std::trunc(static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * t));
        else
            (void)a, (void)b, (void)out, (void)t;
    }

    static const X& Obj(const Engine::Component& c) { return static_cast<const X&>(c); }
    static X& Obj(Engine::Component& c) { return static_cast<X&>(c); }
    static const Frame& F(const PackFrame& f) { return static_cast<const Frame&>(f); }
    static Frame& F(PackFrame& f) { return static_cast<Frame&>(f); }

    // --- the type-erased delegates of the record ---
    static SerializationFlags PackObjToBuffer(Engine::Component& obj, const PackFrame& prev,
                                              FastBitMask128& mask, int32_t& maskOffset,
                                              std::span<uint8_t> buffer, int32_t& bitposition,
                                              int32_t frameId, SerializationFlags writeFlags)
    {
        return Pack(Obj(obj), F(prev), mask, maskOffset, buffer, bitposition, frameId, writeFlags);
    }
    static SerializationFlags PackFrameToBuffer(const PackFrame& frame, const PackFrame& prev,
                                                FastBitMask128& mask, int32_t& maskOffset,
                                                std::span<uint8_t> buffer, int32_t& bitposition,
                                                int32_t frameId, SerializationFlags writeFlags)
    {
        return Pack(F(frame), F(prev), mask, maskOffset, buffer, bitposition, frameId, writeFlags);
    }
    static SerializationFlags UnpackFrameFromBuffer(PackFrame& frame, FastBitMask128& mask,
                                                    FastBitMask128& isCompleteMask, int32_t& maskOffset,
                                                    std::span<const uint8_t> buffer, int32_t& bitposition,
                                                    int32_t frameId, SerializationFlags writeFlags)
    {
        return Unpack(F(frame), mask, isCompleteMask, maskOffset, buffer, bitposition, frameId, writeFlags);
    }
    static std::unique_ptr<PackFrame> FactoryFrame() { return std::make_unique<Frame>(); }
    static std::vector<std::unique_ptr<PackFrame>> FactoryFramesObj(const Engine::Component&, int32_t count)
    {
        std::vector<std::unique_ptr<PackFrame>> frames;
        frames.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            frames.push_back(std::make_unique<Frame>());
        return frames;
    }
    static void CopyFrameToObj(const PackFrame& source, Engine::Component& target, const FastBitMask128& mask,
                               int32_t& maskOffset)
    {
        Apply(F(source), Obj(target), mask, maskOffset);
    }
    // No served class has a snapshot callback.
    static void SnapObject(const PackFrame&, const PackFrame&, Engine::Component&, FastBitMask128&,
                           int32_t& maskOffset)
    {
        maskOffset += FieldCount;
    }
    static void InterpFrameToFrame(const PackFrame& start, const PackFrame& end, PackFrame& target, float t,
                                   FastBitMask128&, int32_t& maskOffset)
    {
        Interpolate(F(start), F(end), F(target), t, maskOffset);
    }
    // No served field asks for interpolation into the live object.
    static void InterpFrameToObj(const PackFrame&, const PackFrame&, Engine::Component&, float,
                                 FastBitMask128&, int32_t& maskOffset)
    {
        maskOffset += FieldCount;
    }
    static void CaptureObj(const Engine::Component& obj, PackFrame& target) { Capture(Obj(obj), F(target)); }
    static void CopyFrameToFrame(const PackFrame& source, PackFrame& target)
    {
        F(target).values = F(source).values;
    }
};

} // namespace Corvid::Network
