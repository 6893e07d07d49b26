#pragma once
// One kind of battle message (table "gamemessage").
#include "framework/tables/IParser.h"

#include <string>

namespace Wobbly::Template
{

class GameMessage final : public Row<GameMessage>
{
public:
    GameMessage() = default;
    explicit GameMessage(FrameWork::IO::ByteArray* data) { DeserializeIfAny(data); }

    uint32_t Id() const override { return _id; }
    uint32_t MessageArea() const { return _messageArea; }
    uint32_t UseArea() const { return _useArea; }
    const std::string& TriggerIcon() const { return _triggerIcon; }
    const std::string& EffectIcon() const { return _effectIcon; }
    float CombineScope() const { return _combineScope; }

    template <class S, class V> static void Visit(S& s, V& v)
    {
        v.Field("Id", s._id);
        v.Field("MessageArea", s._messageArea);
        v.Field("UseArea", s._useArea);
        v.Field("TriggerIcon", s._triggerIcon);
        v.Field("EffectIcon", s._effectIcon);
        v.Field("CombineScope", s._combineScope);
    }

private:
    uint32_t _id = 0;
    uint32_t _messageArea = 0;
    uint32_t _useArea = 0;
    std::string _triggerIcon;
    std::string _effectIcon;
    float _combineScope = 0.0f;
};

} // namespace Wobbly::Template
