#pragma once
// Read access to the level rules that the battle interface shows, common to relaxed and competition
// levels.
#include <cstdint>
#include <string>

namespace Wobbly::Template
{

class ILevelMode
{
public:
    virtual ~ILevelMode() = default;
    virtual const std::string& LevelTargetUI() const = 0;
    virtual const std::string& Icon() const = 0;
    virtual int32_t GroupCount() const = 0;
    virtual bool ShowPercent() const = 0;
    virtual bool AddScore() const = 0;
    // 1 no final countdown; 2 a time warning with 60 s left; 3 with 30 s left.
    virtual uint32_t ShowGameTime() const = 0;
    virtual int32_t NumberWarning() const = 0;
    virtual int32_t NumberHeartbeat() const = 0;
    virtual bool Resurrection() const = 0;
    virtual int32_t ResurrectionBehavior() const = 0;
    virtual int32_t CountDown() const = 0;
};

} // namespace Wobbly::Template
