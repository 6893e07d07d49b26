#pragma once
// The base of the analytics and crash-report agents: one outside service each, started at most once.
#include "framework/sdk/ReflectUtility.h"

#include <string>

namespace Framework
{

class SdkAgent : public FrameWork::Reflectable
{
public:
    static constexpr const char* kClassName = "SdkAgent";

    bool Inited = false;
    std::string UserId;

protected:
    // Starts the service.
    virtual bool InitImpl() = 0;
    virtual void DestroyImpl() = 0;
    virtual void SetUserIdImpl(const std::string& userId) = 0;

    // The user-id rule of both agent kinds: empty becomes "Unknown", an unchanged id is skipped.
    void ApplyUserId(const std::string& userId);
};

} // namespace Framework
