#pragma once
// Base of the typed frames a synchronised component keeps, one per frame id.
#include <cstdint>

namespace Corvid::Network
{

enum class FrameContents : int32_t
{
    Empty = 0,
    Partial = 1,
    NoChange = 2,
    Extrapolated = 3,
    Complete = 4,
};

class FrameBase
{
public:
    FrameBase() = default;
    explicit FrameBase(int32_t frameId) : frameId(frameId) {}
    virtual ~FrameBase() = default;

    int32_t frameId = 0;
    FrameContents content = FrameContents::Empty;

    // Derived frames also copy their values.
    virtual void CopyFrom(const FrameBase& sourceFrame) { content = sourceFrame.content; }
    virtual void Clear() { content = FrameContents::Empty; }
};

} // namespace Corvid::Network
