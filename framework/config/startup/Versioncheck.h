#pragma once
// The version-check reply: whether this client version may play, the update page and the gateways.
#include "framework/config/JsonReader.h"

#include <string>
#include <vector>

namespace Framework
{

struct GateInfo
{
    std::string GateName;
    std::string GateUrl;

    void Fields(FrameWork::JsonReader& r)
    {
        r.Field("GateName", GateName);
        r.Field("GateUrl", GateUrl);
    }
};

struct Versioncheck
{
    // 0: this version may play; anything else: an update is required.
    int32_t StatusCode = 0;
    int32_t SubmitState = 0;
    std::string UpdateUrl;
    std::vector<GateInfo> GateList;

    void Fields(FrameWork::JsonReader& r)
    {
        r.Field("StatusCode", StatusCode);
        r.Field("SubmitState", SubmitState);
        r.Field("UpdateUrl", UpdateUrl);
        r.Field("GateList", GateList);
    }
};

} // namespace Framework
