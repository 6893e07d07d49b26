#pragma once
// The declarative field table of a class the tick engine replicates field by field. Each served
// class gets one specialisation (see ARCHITECTURE.md, "State packers"):
//
//   template <> struct PackTable<Door>
//   {
//       static constexpr PackObjectAttribute Attribute{DefaultKeyRate::Every5th};
//       static constexpr auto Fields = std::make_tuple(SyncVar(&Door::isOpen), SyncVar(&Door::stage));
//   };
//
// Fields list the class's own replicated fields in declaration order, then the inherited ones; the
// order is the bit order of the frame mask on the wire.
namespace Corvid::Network
{

template <class X> struct PackTable;

template <class X>
concept Packable = requires
{
    PackTable<X>::Attribute;
    PackTable<X>::Fields;
};

} // namespace Corvid::Network
