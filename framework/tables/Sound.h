#pragma once
// One sound (table "sound"); levels take their background-music volume from it.
#include "framework/tables/IParser.h"

#include <string>

namespace Wobbly::Template
{

class Sound final : public Row<Sound>
{
public:
    Sound() = default;
    explicit Sound(FrameWork::IO::ByteArray* data) { DeserializeIfAny(data); }

    uint32_t Id() const override { return _id; }
    const std::string& Source() const { return _source; }
    float Volume() const { return _volume; }
    bool IsLoop() const { return _isLoop; }

    template <class S, class V> static void Visit(S& s, V& v)
    {
        v.Field("Id", s._id);
        v.Field("Source", s._source);
        v.Field("Volume", s._volume);
        v.Field("IsLoop", s._isLoop);
    }

private:
    uint32_t _id = 0;
    std::string _source;
    float _volume = 0.0f;
    bool _isLoop = false;
};

} // namespace Wobbly::Template
