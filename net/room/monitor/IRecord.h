#pragma once

#include <string>

namespace Corvid::Network
{

// One filed measurement of the traffic monitor.
class IRecord
{
public:
    virtual ~IRecord() = default;
    virtual const std::string& GetRecordKey() const = 0;
    virtual int GetSize() const = 0;
};

} // namespace Corvid::Network
