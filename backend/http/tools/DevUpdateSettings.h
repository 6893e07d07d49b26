#pragma once
// Development builds only: switches the version check's address rewrite to the test asset prefix.
#include "backend/http/UpdateChecker.h"

namespace FrameworkHotfix
{

class DevUpdateSettings final
{
public:
    static void SetUseTestUrl(bool on) { UpdateChecker::_useTestUrl = on; }
};

} // namespace FrameworkHotfix
