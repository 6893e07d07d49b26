#pragma once
// A data-table row: it knows its own byte layout, reads itself from a ByteArray and writes itself back
// in the same layout. Rows are read-only for their users; only Deserialize sets their fields.
#include "framework/io/ByteArray.h"
#include "framework/tables/TableFieldIO.h"

#include <cstdint>

namespace Wobbly::Template
{

class IParser
{
public:
    virtual ~IParser() = default;
    virtual uint32_t Id() const = 0;
    // False when the data ended before the row did (the fields read so far stay set).
    virtual bool Deserialize(FrameWork::IO::ByteArray& data) = 0;
    virtual void Serialize(FrameWork::IO::ByteArray& data) const = 0;
};

// Every row lists its fields once, in layout order, in a static Visit(self, visitor); the byte reader,
// the byte writer and the content compiler all walk that one list.
template <class Derived> class Row : public IParser
{
public:
    bool Deserialize(FrameWork::IO::ByteArray& data) override
    {
        TableReader reader(data);
        Derived::Visit(static_cast<Derived&>(*this), reader);
        return reader.Ok();
    }
    void Serialize(FrameWork::IO::ByteArray& data) const override
    {
        TableWriter writer(data);
        Derived::Visit(static_cast<const Derived&>(*this), writer);
    }

protected:
    Row() = default;
    // Reads only when the bytes are there at all, as the byte-array constructor of every row does.
    void DeserializeIfAny(FrameWork::IO::ByteArray* data)
    {
        if (data && data->Length() > 0)
            Deserialize(*data);
    }
};

} // namespace Wobbly::Template
