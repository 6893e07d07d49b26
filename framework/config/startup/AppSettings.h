#pragma once
// The settings asset "app_settings": the debug switch and the analytics and crash-report agents (Sdk).
#include "engine/assets/FieldVisitor.h"
#include "framework/sdk/SdkSettings.h"

namespace Framework
{

class AppSettings
{
public:
    bool IsDebug = false;
    FrameWork::SdkSettings Sdk;

    void Fields(Engine::FieldVisitor& f)
    {
        f.Field("IsDebug", IsDebug);
        f.Field("Sdk", Sdk);
    }
};

} // namespace Framework
