#pragma once
// The crash-report agent over a crash reporter (a platform component; none in this client, where the
// absent reporter logs once and does nothing). Each report carries the extras built on first use.
#include "framework/sdk/CrashReportAgent.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Framework::Sdk
{

using Extras = std::map<std::string, std::string, std::less<>>;

class ICrashReporter
{
public:
    virtual ~ICrashReporter() = default;
    virtual void SetDebug(bool debug) = 0;
    virtual void Configure(std::string_view channel, std::string_view version, std::string_view user,
                           int64_t delayMs) = 0;
    virtual void Init(std::string_view appId) = 0;
    virtual void EnableExceptionHandler() = 0;
    virtual void SetExtrasProvider(std::function<const Extras&()> provider) = 0;
    virtual void Log(std::string_view text) = 0;
    virtual void SetUserId(std::string_view userId) = 0;
    virtual void ReportException(std::string_view message, std::string_view stackTrace) = 0;
};

class CrashReportAgentVendor : public CrashReport::CrashReportAgent
{
public:
    static constexpr const char* kFullName = "Framework.Sdk.CrashReportAgentVendor";
    // The key of the engine's version among the extras.
    static constexpr const char* kEngineVersionKey = "EngineVersion";

    // The reporter in use (the absent one unless set); null goes back to the absent one.
    static ICrashReporter& Reporter();
    static void SetReporter(ICrashReporter* reporter);
    // Makes the class known by its full name.
    static void Register();

    const Extras& LogCallbackExtrasHandler();
    void ReportException(std::string_view message, std::string_view stackTrace) override;

protected:
    bool InitImpl() override;
    void DestroyImpl() override {}
    void SetUserIdImpl(const std::string& userId) override;

private:
    Extras mExtras;
    bool _extrasBuilt = false;
};

} // namespace Framework::Sdk
