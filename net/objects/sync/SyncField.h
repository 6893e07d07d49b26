#pragma once
// One entry of a served class's field table: the member it replicates and the attribute that encodes it.
#include "net/objects/sync/SyncHalfFloatAttribute.h"
#include "net/objects/sync/SyncRangedIntAttribute.h"
#include "net/objects/sync/SyncVarAttribute.h"

namespace Corvid::Network
{

template <class Owner, class T, class Attribute> struct SyncField
{
    using OwnerType = Owner;
    using ValueType = T;
    using AttributeType = Attribute;
    static_assert(Attribute::template Supports<T>, "the attribute has no encoding for this field type");

    T Owner::*member;
    Attribute attribute;
};

template <class Owner, class T>
constexpr SyncField<Owner, T, SyncVarAttribute> SyncVar(T Owner::*member, SyncVarAttribute attribute = {})
{
    return {member, attribute};
}
template <class Owner>
constexpr SyncField<Owner, float, SyncHalfFloatAttribute>
SyncHalfFloat(float Owner::*member, IndicatorBit indicatorBit = IndicatorBit::None,
              KeyRate keyRate = KeyRate::UseDefault)
{
    return {member, SyncHalfFloatAttribute(indicatorBit, keyRate)};
}
template <class Owner>
constexpr SyncField<Owner, int32_t, SyncRangedIntAttribute>
SyncRangedInt(int32_t Owner::*member, int32_t min, int32_t max,
              IndicatorBits indicatorBits = IndicatorBits::None, KeyRate keyRate = KeyRate::UseDefault)
{
    return {member, SyncRangedIntAttribute(min, max, indicatorBits, keyRate)};
}

// The usual attribute spelled as in a field table: SyncVar(&Door::open, Trigger()).
constexpr SyncVarAttribute Trigger()
{
    SyncVarAttribute a;
    a.syncAs = SyncAs::Trigger;
    return a;
}
constexpr SyncVarAttribute WholeNumbers()
{
    SyncVarAttribute a;
    a.WholeNumbers = true;
    return a;
}

} // namespace Corvid::Network
