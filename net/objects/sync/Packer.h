#pragma once
// The one implementation of every state packer: Packer<X> reads X's field table (PackTable<X>) and
// provides the record delegates of PackObjectDatabase. A served class needs nothing else:
//   using Pack_Door = Packer<Door>; using PackFrame_Door = PackFrameOf<Door>;
// and a call of Pack_Door::Initialize() in the start-up list.
//
// The record's delegates test what they are handed: an object must be an X (or derived from it), a
// frame exactly PackFrameOf<X>. A failed test raises PackError (NullReference) before anything is
// touched by Pack, Capture and Copy, and at the first field whose mask bit is set by Unpack, Apply and
// the frame-to-frame Interpolate. A read past the end of the buffer raises IndexOutOfRange and leaves
// that field, its mask bits and the offset as they were.
#include "engine/scene/Component.h"
#include "net/objects/sync/ArraySerializeExt.h"
#include "net/objects/sync/PackBlend.h"
#include "net/objects/sync/PackError.h"
#include "net/objects/sync/PackFrameOf.h"
#include "net/objects/sync/PackObjectDatabase.h"
#include "net/objects/sync/SyncField.h"

#include <cmath>
#include <limits>
#include <typeindex>
#include <utility>

namespace Corvid::Network
{

// Bits a field of type T counts in its class's maxBits: a fixed width per kind (bool 1, 32-bit int
// 32, float 32, vector 96, rotation 2048, whatever its encoding writes); other types and attributes
// count their worst case.
template <class T, class Attribute> constexpr int32_t RowBits(const Attribute& attribute)
{
    if constexpr (std::is_same_v<Attribute, SyncVarAttribute>)
    {
        if (!attribute.WholeNumbers || !std::is_floating_point_v<T>)
        {
            if constexpr (std::is_same_v<T, bool>)
                return 1;
            else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, float>)
                return 32;
            else if constexpr (std::is_same_v<T, Engine::Vector3>)
                return 96;
            else if constexpr (std::is_same_v<T, Engine::Quaternion>)
                return 2048;
        }
    }
    return attribute.template GetMaxBits<T>();
}

template <class Table>
concept StatesMaxBits = requires
{
    Table::MaxBits;
};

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

    static constexpr int32_t FieldMaxBits = std::apply(
        [](const auto&... f)
        { return (0 + ... + RowBits<typename std::remove_cvref_t<decltype(f)>::ValueType>(f.attribute)); },
        Resolved);

    // The class's bit budget; a table that states it must agree with its fields.
    static constexpr int32_t MaxBits = []
    {
        if constexpr (StatesMaxBits<PackTable<X>>)
        {
            static_assert(PackTable<X>::MaxBits == FieldMaxBits,
                          "the table's MaxBits differs from its fields");
            return PackTable<X>::MaxBits;
        }
        else
            return FieldMaxBits;
    }();

    // Registers X's record once; later calls do nothing.
    static bool Initialize()
    {
        if (PackObjectDatabase::Registered(std::type_index(typeid(X))) != nullptr)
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
        return UnpackFields([&]() -> Frame& { return frame; }, mask, isCompleteMask, maskOffset, buffer,
                            bitposition, frameId, writeFlags);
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
        InterpolateFields(
            end.mask, [&]() -> const Frame& { return start; }, [&]() -> Frame& { return target; }, end, t,
            maskOffset);
    }

private:
    template <class F> using ValueOf = typename std::remove_cvref_t<F>::ValueType;

    template <class T>
    static constexpr bool Blended =
        !std::is_same_v<T, bool> && !std::is_same_v<T, Engine::Quaternion> &&
        (std::is_arithmetic_v<T> || std::is_same_v<T, Engine::Vector2> || std::is_same_v<T, Engine::Vector3>);

    template <class Fn> static void ForEach(Fn&& fn)
    {
        [&]<size_t... I>(std::index_sequence<I...>)
        {
            (fn(std::integral_constant<size_t, I>{}, std::get<I>(Resolved)), ...);
        }
        (std::make_index_sequence<FieldCount>{});
    }

    // frameOf() yields the frame; it is called (and may raise) only for a field whose bit is set.
    template <class FrameOf>
    static SerializationFlags UnpackFields(FrameOf&& frameOf, FastBitMask128& mask,
                                           FastBitMask128& isCompleteMask, int32_t& maskOffset,
                                           std::span<const uint8_t> buffer, int32_t& bitposition,
                                           int32_t frameId, SerializationFlags writeFlags)
    {
        SerializationFlags flags = SerializationFlags::None;
        ForEach(
            [&](auto i, const auto& f)
            {
                if (mask.Get(maskOffset))
                {
                    auto& field = frameOf().template Get<i>();
                    ValueOf<decltype(f)> value = field;
                    int32_t position = bitposition;
                    const SerializationFlags fieldFlags = f.attribute.template Unpack<ValueOf<decltype(f)>>(
                        value, buffer, position, frameId, writeFlags);
                    if (!Compression::ArraySerializeExt::Fits(buffer, position))
                        throw PackError(PackErrorKind::IndexOutOfRange,
                                        "state field read past the record's end");
                    field = std::move(value);
                    bitposition = position;
                    isCompleteMask.Set(maskOffset, HasFlag(fieldFlags, SerializationFlags::IsComplete));
                    mask.Set(maskOffset, fieldFlags != SerializationFlags::None);
                    flags |= fieldFlags;
                }
                ++maskOffset;
            });
        return flags;
    }

    template <class StartOf, class TargetOf>
    static void InterpolateFields(const FastBitMask128& endMask, StartOf&& startOf, TargetOf&& targetOf,
                                  const Frame& end, float t, int32_t& maskOffset)
    {
        ForEach(
            [&](auto i, const auto& f)
            {
                if constexpr (Blended<ValueOf<decltype(f)>>)
                {
                    if (endMask.Get(maskOffset))
                    {
                        const Frame& start = startOf();
                        Frame& target = targetOf();
                        // Both inputs read before the target is written: it may be start or end.
                        const auto a = start.template Get<i>();
                        const auto b = end.template Get<i>();
                        target.template Get<i>() = Blend(a, b, t);
                    }
                }
                ++maskOffset;
            });
    }

    template <class T> static T Blend(const T& a, const T& b, float t)
    {
        if constexpr (std::is_same_v<T, float>)
            return PackBlend::Float(a, b, t);
        else if constexpr (std::is_same_v<T, double>)
            return PackBlend::Double(a, b, t);
        else if constexpr (std::is_same_v<T, Engine::Vector2>)
            return Engine::Vector2(PackBlend::Float(a.x, b.x, t), PackBlend::Float(a.y, b.y, t));
        else if constexpr (std::is_same_v<T, Engine::Vector3>)
            return Engine::Vector3(PackBlend::Float(a.x, b.x, t), PackBlend::Float(a.y, b.y, t),
                                   PackBlend::Float(a.z, b.z, t));
        else if constexpr (std::is_same_v<T, int32_t>)
            return PackBlend::Int(a, b, t);
        else
        {
            // Integers of other widths: through double, truncated and held to the type's range.
            const double r = std::trunc(PackBlend::Double(static_cast<double>(a), static_cast<double>(b), t));
            if (std::isnan(r))
                return T{};
            if (r >= static_cast<double>(std::numeric_limits<T>::max()))
                return std::numeric_limits<T>::max();
            if (r <= static_cast<double>(std::numeric_limits<T>::lowest()))
                return std::numeric_limits<T>::lowest();
            return static_cast<T>(r);
        }
    }

    [[noreturn]] static void NotServed(const char* what)
    {
        throw PackError(PackErrorKind::NullReference, what);
    }

    static const X& Obj(const Engine::Component& c)
    {
        if (typeid(c) == typeid(X))
            return static_cast<const X&>(c);
        if (const X* x = dynamic_cast<const X*>(&c))
            return *x;
        NotServed("object of another class than the packer's");
    }
    static X& Obj(Engine::Component& c)
    {
        return const_cast<X&>(Obj(static_cast<const Engine::Component&>(c)));
    }
    static const Frame& F(const PackFrame& f)
    {
        if (typeid(f) != typeid(Frame))
            NotServed("frame of another class than the packer's");
        return static_cast<const Frame&>(f);
    }
    static Frame& F(PackFrame& f) { return const_cast<Frame&>(F(static_cast<const PackFrame&>(f))); }

    // --- the type-erased delegates of the record ---
    static SerializationFlags PackObjToBuffer(Engine::Component& obj, const PackFrame& prev,
                                              FastBitMask128& mask, int32_t& maskOffset,
                                              std::span<uint8_t> buffer, int32_t& bitposition,
                                              int32_t frameId, SerializationFlags writeFlags)
    {
        const X& source = Obj(obj);
        const Frame& previous = F(prev);
        return Pack(source, previous, mask, maskOffset, buffer, bitposition, frameId, writeFlags);
    }
    static SerializationFlags PackFrameToBuffer(const PackFrame& frame, const PackFrame& prev,
                                                FastBitMask128& mask, int32_t& maskOffset,
                                                std::span<uint8_t> buffer, int32_t& bitposition,
                                                int32_t frameId, SerializationFlags writeFlags)
    {
        const Frame& source = F(frame);
        const Frame& previous = F(prev);
        return Pack(source, previous, mask, maskOffset, buffer, bitposition, frameId, writeFlags);
    }
    static SerializationFlags UnpackFrameFromBuffer(PackFrame& frame, FastBitMask128& mask,
                                                    FastBitMask128& isCompleteMask, int32_t& maskOffset,
                                                    std::span<const uint8_t> buffer, int32_t& bitposition,
                                                    int32_t frameId, SerializationFlags writeFlags)
    {
        return UnpackFields([&]() -> Frame& { return F(frame); }, mask, isCompleteMask, maskOffset, buffer,
                            bitposition, frameId, writeFlags);
    }
    static std::unique_ptr<PackFrame> FactoryFrame() { return std::make_unique<Frame>(); }
    static std::vector<std::unique_ptr<PackFrame>> FactoryFramesObj(const Engine::Component&, int32_t count)
    {
        if (count < 0)
            throw PackError(PackErrorKind::Overflow, "negative number of frames");
        std::vector<std::unique_ptr<PackFrame>> frames;
        frames.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            frames.push_back(std::make_unique<Frame>());
        return frames;
    }
    static void CopyFrameToObj(const PackFrame& source, Engine::Component& target, const FastBitMask128& mask,
                               int32_t& maskOffset)
    {
        ForEach(
            [&](auto i, const auto& f)
            {
                if (mask.Get(maskOffset))
                    Obj(target).*(f.member) = F(source).template Get<i>();
                ++maskOffset;
            });
    }
    // No served class has a snapshot callback: nothing changes, the offset included.
    static void SnapObject(const PackFrame&, const PackFrame&, Engine::Component&, FastBitMask128&, int32_t&)
    {
    }
    static void InterpFrameToFrame(const PackFrame& start, const PackFrame& end, PackFrame& target, float t,
                                   FastBitMask128&, int32_t& maskOffset)
    {
        const Frame& endFrame = F(end);
        InterpolateFields(
            endFrame.mask, [&]() -> const Frame& { return F(start); }, [&]() -> Frame& { return F(target); },
            endFrame, t, maskOffset);
    }
    // No served field is blended into the live object.
    static void InterpFrameToObj(const PackFrame&, const PackFrame& end, Engine::Component&, float,
                                 FastBitMask128&, int32_t& maskOffset)
    {
        (void)F(end);
        maskOffset += FieldCount;
    }
    static void CaptureObj(const Engine::Component& obj, PackFrame& target)
    {
        const X& source = Obj(obj);
        Frame& frame = F(target);
        Capture(source, frame);
    }
    static void CopyFrameToFrame(const PackFrame& source, PackFrame& target)
    {
        const Frame& from = F(source);
        Frame& to = F(target);
        to.values = from.values;
    }
};

} // namespace Corvid::Network
