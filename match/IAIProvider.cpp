#include "match/IAIProvider.h"

namespace Wobbly
{
namespace
{
IAIProvider*& Registered()
{
    static IAIProvider* provider = nullptr;
    return provider;
}
} // namespace

IAIProvider* IAIProvider::Current()
{
    return Registered();
}

void IAIProvider::SetCurrent(IAIProvider* provider)
{
    Registered() = provider;
}

} // namespace Wobbly
