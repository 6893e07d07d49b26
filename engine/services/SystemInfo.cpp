#include "engine/services/SystemInfo.h"

#include <utility>

namespace Engine
{

namespace
{
DeviceFacts& Current()
{
    static DeviceFacts facts;
    return facts;
}
} // namespace

const DeviceFacts& SystemInfo::Facts()
{
    return Current();
}

void SystemInfo::SetFacts(DeviceFacts facts)
{
    Current() = std::move(facts);
}

void SystemInfo::Reset()
{
    Current() = DeviceFacts{};
}

} // namespace Engine
