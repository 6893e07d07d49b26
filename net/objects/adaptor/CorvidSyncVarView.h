#pragma once

#include "engine/scene/Component.h"
#include "net/objects/views/ICorvidObservable.h"

namespace Corvid::Network
{

// An observed component that writes and reads nothing: a view that observes it adds no state of
// its own to the view's stream.
class CorvidSyncVarView : public Engine::Component, public ICorvidObservable
{
public:
    void OnCorvidSerializeView(CorvidWriter&, const CorvidMessageInfo&) override {}
    void OnCorvidDeserializeView(CorvidReader&, const CorvidMessageInfo&) override {}
};

} // namespace Corvid::Network
