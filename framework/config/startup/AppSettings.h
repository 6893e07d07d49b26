#pragma once
// The settings asset "app_settings". The analytics and crash-report agent settings (Sdk) belong to the
// agents and are added beside them.
#include "engine/assets/FieldVisitor.h"

namespace Framework
{

class AppSettings
{
public:
    bool IsDebug = false;

    void Fields(Engine::FieldVisitor& f) { f.Field("IsDebug", IsDebug); }
};

} // namespace Framework
