#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "net/room/wire/Value.h"

namespace Corvid::Network
{

// One network instantiation.
struct InstantiateParameters
{
    std::vector<std::int32_t> viewIDs;
    std::uint8_t objLevelPrefix = 0;
    Value data;
    std::uint8_t group = 0;
    Engine::Quaternion rotation;
    Engine::Vector3 position;
    std::string templateName;
    std::int32_t actorNumber = 0;
    std::int32_t timestamp = 0;
    bool fromNet = false;
};

// Components of a new object's root that want to know how it was made.
class INetworkInstantiateCallbacks
{
public:
    virtual ~INetworkInstantiateCallbacks() = default;
    virtual void OnNetworkInstantiate(const InstantiateParameters& parameters) = 0;
};

} // namespace Corvid::Network
