#pragma once
// The frame of a served class: one value per entry of its field table, in table order.
#include "net/objects/sync/PackFrame.h"
#include "net/objects/sync/PackTable.h"

#include <cstddef>
#include <tuple>
#include <type_traits>

namespace Corvid::Network
{

template <class Fields> struct FieldValues;
template <class... F> struct FieldValues<std::tuple<F...>>
{
    using Type = std::tuple<typename F::ValueType...>;
};

template <Packable X> class PackFrameOf : public PackFrame
{
public:
    using Fields = std::remove_cvref_t<decltype(PackTable<X>::Fields)>;
    using Values = typename FieldValues<Fields>::Type;
    static constexpr int32_t FieldCount = static_cast<int32_t>(std::tuple_size_v<Fields>);

    PackFrameOf() : PackFrame(FieldCount) {}

    template <size_t I> auto& Get() { return std::get<I>(values); }
    template <size_t I> const auto& Get() const { return std::get<I>(values); }

    Values values{};
};

} // namespace Corvid::Network
