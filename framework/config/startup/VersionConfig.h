#pragma once
// A build's version ("version.bytes" on the client, "version.txt" on the battle server; scrambled JSON).
#include "framework/config/JsonReader.h"
#include "framework/text/StringFormat.h"

#include <cstdint>
#include <string>

namespace Framework
{

class VersionConfig
{
public:
    VersionConfig() = default;
    VersionConfig(std::string name, int32_t code) : VersionName(std::move(name)), VersionCode(code) {}

    std::string VersionName;
    int32_t VersionCode = 0;
    std::string CommitHash;

    // "1.4.2" and 37 give "1.4.2.37".
    std::string FullVersion() const { return FrameWork::Format("{0}.{1}", VersionName, VersionCode); }

    // What the battle server uses when "version.txt" gives nothing.
    static VersionConfig ServerFallback() { return VersionConfig("0.0.1", 0); }

    void Fields(FrameWork::JsonReader& r)
    {
        r.Field("VersionName", VersionName);
        r.Field("VersionCode", VersionCode);
        r.Field("CommitHash", CommitHash);
    }
};

} // namespace Framework
