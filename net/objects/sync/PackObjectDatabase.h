#pragma once
// The registry of packing records, keyed by the class they serve. Records are filled once at
// start-up from an explicit list (no static registration) and shared by every instance of a class.
// Packers are also known by name ("Pack_" + the class's simple name): a class asked for before its
// packer ran is registered late through that name, with an error, since start-up missed it.
#include "net/objects/sync/FastBitMask128.h"
#include "net/objects/sync/PackFrame.h"
#include "net/objects/sync/SerializationFlags.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Engine
{
class Component;
}

namespace Corvid::Network
{

using Compression::FastBitMask128;

// Delegates of a record. mask and maskOffset by reference: maskOffset counts fields and advances by
// one per field.
using PackObjDelegate = SerializationFlags (*)(Engine::Component& obj, const PackFrame& prevFrame,
                                               FastBitMask128& mask, int32_t& maskOffset,
                                               std::span<uint8_t> buffer, int32_t& bitposition,
                                               int32_t frameId, SerializationFlags writeFlags);
using PackFrameDelegate = SerializationFlags (*)(const PackFrame& frame, const PackFrame& prevFrame,
                                                 FastBitMask128& mask, int32_t& maskOffset,
                                                 std::span<uint8_t> buffer, int32_t& bitposition,
                                                 int32_t frameId, SerializationFlags writeFlags);
using UnpackFrameDelegate = SerializationFlags (*)(PackFrame& frame, FastBitMask128& mask,
                                                   FastBitMask128& isCompleteMask, int32_t& maskOffset,
                                                   std::span<const uint8_t> buffer, int32_t& bitposition,
                                                   int32_t frameId, SerializationFlags writeFlags);
using PackCopyFrameToObjectDelegate = void (*)(const PackFrame& source, Engine::Component& target,
                                               const FastBitMask128& mask, int32_t& maskOffset);
using PackSnapshotObjectDelegate = void (*)(const PackFrame& snapshot, const PackFrame& target,
                                            Engine::Component& obj, FastBitMask128& readyMask,
                                            int32_t& maskOffset);
using PackInterpFrameToFrameDelegate = void (*)(const PackFrame& start, const PackFrame& end,
                                                PackFrame& target, float t, FastBitMask128& readyMask,
                                                int32_t& maskOffset);
using PackInterpFrameToObjectDelegate = void (*)(const PackFrame& start, const PackFrame& end,
                                                 Engine::Component& target, float t,
                                                 FastBitMask128& readyMask, int32_t& maskOffset);
using CaptureDelegate = void (*)(const Engine::Component& obj, PackFrame& target);
using CopyFrameToFrameDelegate = void (*)(const PackFrame& source, PackFrame& target);
using FactoryFrameDelegate = std::unique_ptr<PackFrame> (*)();
using FactoryFramesDelegate = std::vector<std::unique_ptr<PackFrame>> (*)(const Engine::Component& obj,
                                                                          int32_t count);

class PackObjectDatabase
{
public:
    struct PackObjectInfo
    {
        const std::type_info* packFrameType = nullptr;
        int32_t maxBits = 0;
        int32_t maxBytes = 0;
        // Fields that count as ready from the start (the Trigger fields).
        FastBitMask128 defaultReadyMask;
        PackObjDelegate PackObjToBuffer = nullptr;
        PackFrameDelegate PackFrameToBuffer = nullptr;
        UnpackFrameDelegate UnpackFrameFromBuffer = nullptr;
        FactoryFrameDelegate FactoryFrame = nullptr;
        FactoryFramesDelegate FactoryFramesObj = nullptr;
        PackCopyFrameToObjectDelegate CopyFrameToObj = nullptr;
        PackSnapshotObjectDelegate SnapObject = nullptr;
        PackInterpFrameToFrameDelegate InterpFrameToFrame = nullptr;
        PackInterpFrameToObjectDelegate InterpFrameToObj = nullptr;
        CaptureDelegate CaptureObj = nullptr;
        CopyFrameToFrameDelegate CopyFrameToFrame = nullptr;
        int32_t fieldCount = 0;

        PackObjectInfo() = default;
        PackObjectInfo(FastBitMask128 defaultReadyMask, int32_t maxBits, int32_t fieldCount)
            : maxBits(maxBits), maxBytes((maxBits + 7) / 8), defaultReadyMask(defaultReadyMask),
              fieldCount(fieldCount)
        {
        }
    };

    using InitializeDelegate = bool (*)();

    // The record for the class; a class without one is registered by its packer's name when a packer
    // of that name is known. Null when there is none (the class then gets no field-by-field sync).
    static const PackObjectInfo* GetPackObjectInfo(std::type_index type);
    static const PackObjectInfo* GetPackObjectInfo(const Engine::Component& component);
    // The record registered for exactly this class; never registers one.
    static const PackObjectInfo* Registered(std::type_index type);
    // Adds a record; false (and an error logged) when the class already has one.
    static bool Add(std::type_index type, const PackObjectInfo& info);
    static int32_t Count();

    // Makes a packer known by its name ("Pack_Door") without registering its class; a second packer
    // of the same name is refused with an error.
    static bool DeclarePacker(std::string name, InitializeDelegate initialize);
    // The class's name without namespaces or template arguments ("Door" for Wobbly::Door).
    static std::string SimpleName(std::type_index type);
};

} // namespace Corvid::Network
