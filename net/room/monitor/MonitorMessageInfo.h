#pragma once

#include <string_view>

namespace Corvid::Network
{

// One message in or out, as the monitor listeners see it. The tag name points into the
// operation-name table, so making one allocates nothing.
class MonitorMessageInfo
{
public:
    MonitorMessageInfo(std::string_view tagName, int bytes) : _tagName(tagName), _bytes(bytes) {}

    std::string_view tagName() const { return _tagName; }
    int bytes() const { return _bytes; }
    int count() const { return 1; }

private:
    std::string_view _tagName;
    int _bytes;
};

} // namespace Corvid::Network
