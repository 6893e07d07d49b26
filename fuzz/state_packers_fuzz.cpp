// The generated state packers of the served gear, item and box classes: the first byte picks one, the
// next bytes are the field mask a record header would carry, and the rest is the record. The unpacker
// reads only within the record (or refuses it); a frame it accepts blends with another and packs to
// bytes that unpack to a frame packing to the same bytes again.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/services/Log.h"
#include "fuzz/FuzzInput.h"
#include "net/objects/sync/Packer.h"

#define FUZZ_PACKER(name)
#include "AllPackers.inc"
#undef FUZZ_PACKER

using namespace Corvid::Network;
using Corvid::Compression::FastBitMask128;
using FuzzSupport::Input;

namespace
{

using MakeInfo = PackObjectDatabase::PackObjectInfo (*)();

const std::vector<PackObjectDatabase::PackObjectInfo>& Packers()
{
    static const std::vector<PackObjectDatabase::PackObjectInfo> packers = []
    {
        std::vector<PackObjectDatabase::PackObjectInfo> all;
#define FUZZ_PACKER(name) all.push_back(Corvid::Compression::Internal::name::MakeInfo());
#include "AllPackers.inc"
#undef FUZZ_PACKER
        return all;
    }();
    return packers;
}

// Unpacks one record at `bitposition`; false when the record is refused.
bool Unpack(const PackObjectDatabase::PackObjectInfo& info, PackFrame& frame, FastBitMask128 mask,
            std::span<const uint8_t> buffer, int32_t& bitposition, int32_t frameId, SerializationFlags flags)
{
    FastBitMask128 complete(info.fieldCount);
    int32_t maskOffset = 0;
    try
    {
        info.UnpackFrameFromBuffer(frame, mask, complete, maskOffset, buffer, bitposition, frameId, flags);
    }
    catch (const PackError&)
    {
        return false;
    }
    FUZZ_CHECK(maskOffset == info.fieldCount);
    FUZZ_CHECK(Corvid::Compression::ArraySerializeExt::Fits(buffer, bitposition));
    return true;
}

// Packs against a fresh frame; the bytes, exactly as many as the bits written need. The class's maxBits
// is a budget of fixed widths per kind, not a bound (a 32-bit integer counts 32 but travels as packed
// bytes behind a 3-bit prefix), so the buffer has a byte more per field.
std::vector<uint8_t> Pack(const PackObjectDatabase::PackObjectInfo& info, const PackFrame& frame,
                          FastBitMask128& written, int32_t frameId, SerializationFlags flags)
{
    const std::unique_ptr<PackFrame> fresh = info.FactoryFrame();
    std::vector<uint8_t> bytes(static_cast<size_t>(info.maxBytes + info.fieldCount));
    int32_t maskOffset = 0;
    int32_t bits = 0;
    written = FastBitMask128(info.fieldCount);
    info.PackFrameToBuffer(frame, *fresh, written, maskOffset, bytes, bits, frameId, flags);
    FUZZ_CHECK(maskOffset == info.fieldCount);
    FUZZ_CHECK(Corvid::Compression::ArraySerializeExt::Fits(std::span<uint8_t>(bytes), bits));
    bytes.resize(static_cast<size_t>((bits + 7) / 8));
    return bytes;
}

// One seed per packer: a new connection's record of a fresh frame with every field forced, twice, under
// the mask that writing it gave.
std::vector<FuzzSupport::Seed> Seeds()
{
    std::vector<FuzzSupport::Seed> seeds;
    std::vector<const char*> names;
#define FUZZ_PACKER(name) names.push_back(#name);
#include "AllPackers.inc"
#undef FUZZ_PACKER
    const auto& packers = Packers();
    FUZZ_CHECK(packers.size() <= 256);
    for (size_t i = 0; i < packers.size(); ++i)
    {
        const PackObjectDatabase::PackObjectInfo& info = packers[i];
        const std::unique_ptr<PackFrame> fresh = info.FactoryFrame();
        FastBitMask128 written;
        const std::vector<uint8_t> record =
            Pack(info, *fresh, written, 0, SerializationFlags::NewConnection | SerializationFlags::Force);
        std::vector<uint8_t> bytes{static_cast<uint8_t>(i), 0x20};
        for (int32_t f = 0; f < info.fieldCount; f += 8)
        {
            uint8_t bits = 0;
            for (int32_t b = 0; b < 8 && f + b < info.fieldCount; ++b)
                bits |= static_cast<uint8_t>(written.Get(f + b) ? 1 << b : 0);
            bytes.push_back(bits);
        }
        bytes.insert(bytes.end(), record.begin(), record.end());
        bytes.insert(bytes.end(), record.begin(), record.end());
        seeds.emplace_back(std::string(names[i]).substr(5), bytes);
    }
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Engine::Log::SetEchoToStderr(false);
    FuzzSupport::WriteSeedsIfAsked(Seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    Input in(data, size);
    const auto& packers = Packers();
    const PackObjectDatabase::PackObjectInfo& info = packers[in.Byte() % packers.size()];
    const uint8_t control = in.Byte();
    const int32_t frameId = control & 0x1F;
    const SerializationFlags flags =
        (control & 0x20) ? SerializationFlags::NewConnection : SerializationFlags::None;
    FastBitMask128 mask(info.fieldCount);
    for (int32_t i = 0; i < info.fieldCount; i += 8)
    {
        const uint8_t bits = in.Byte();
        for (int32_t b = 0; b < 8 && i + b < info.fieldCount; ++b)
            mask.Set(i + b, ((bits >> b) & 1) != 0);
    }
    const std::span<const uint8_t> taken = in.Take(in.Remaining());
    const std::vector<uint8_t> record(taken.begin(), taken.end());

    // Two records back to back, as two frames of one object.
    const std::unique_ptr<PackFrame> first = info.FactoryFrame();
    const std::unique_ptr<PackFrame> second = info.FactoryFrame();
    int32_t bitposition = 0;
    if (!Unpack(info, *first, mask, record, bitposition, frameId, flags))
        return 0;
    const bool both = Unpack(info, *second, mask, record, bitposition, frameId + 1, flags);

    if (both)
    {
        const std::unique_ptr<PackFrame> blended = info.FactoryFrame();
        FastBitMask128 ready(info.fieldCount);
        int32_t maskOffset = 0;
        const float t = static_cast<float>(control >> 6) / 2.0f;
        info.InterpFrameToFrame(*first, *second, *blended, t, ready, maskOffset);
        FUZZ_CHECK(maskOffset == info.fieldCount);
        FastBitMask128 unused;
        (void)Pack(info, *blended, unused, frameId, flags);
    }

    FastBitMask128 written;
    const std::vector<uint8_t> bytes = Pack(info, *first, written, frameId, flags);
    const std::unique_ptr<PackFrame> again = info.FactoryFrame();
    int32_t readBits = 0;
    FUZZ_CHECK(Unpack(info, *again, written, bytes, readBits, frameId, flags));
    FUZZ_CHECK(readBits <= static_cast<int32_t>(bytes.size()) * 8);
    FastBitMask128 rewritten;
    FUZZ_CHECK(Pack(info, *again, rewritten, frameId, flags) == bytes);
    return 0;
}
