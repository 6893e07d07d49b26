#pragma once
// The gateway client's error reports: a code and a description.
#include <cstdint>
#include <string>

namespace HalberdTransport
{

struct NetErrorCode
{
    int32_t Code = 0;
    std::string Description;
};

struct ErrDefine
{
    static inline const NetErrorCode Err_TimeOut{101, "send message timeout"};
    static inline const NetErrorCode Err_ParseFail{102, "parse common message failed"};
};

} // namespace HalberdTransport
