#pragma once

namespace Corvid::Network
{

class CorvidWriter;
class CorvidReader;
struct CorvidMessageInfo;

// A component whose state a network view synchronises.
class ICorvidObservable
{
public:
    virtual ~ICorvidObservable() = default;
    virtual void OnCorvidSerializeView(CorvidWriter& writer, const CorvidMessageInfo& info) = 0;
    virtual void OnCorvidDeserializeView(CorvidReader& reader, const CorvidMessageInfo& info) = 0;
};

} // namespace Corvid::Network
