#pragma once
// Base of the per-class frames of replicated fields: which fields a frame holds, and which of them
// hold a complete value.
#include "net/objects/sync/FastBitMask128.h"

namespace Corvid::Network
{

class PackFrame
{
public:
    explicit PackFrame(int32_t fieldCount) : mask(fieldCount), isCompleteMask(fieldCount) {}
    virtual ~PackFrame() = default;

    Compression::FastBitMask128 mask;
    Compression::FastBitMask128 isCompleteMask;
};

} // namespace Corvid::Network
