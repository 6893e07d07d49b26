#pragma once
// The live localised components, in the order they registered. Main thread only.
#include "framework/localization/ILocalizable.h"

#include <vector>

namespace FrameWork::Localization
{

class LocalizeValidateManager
{
public:
    // Adds when not present.
    static void Register(ILocalizable* item);
    // Removes when present.
    static void UnRegister(ILocalizable* item);
    static const std::vector<ILocalizable*>& Localize();
    // SetLocalize (current language) on every registered component, in registration order; one that
    // unregisters meanwhile is skipped.
    static void RefreshAll();
    // Forgets every component (for tests: an engine reset frees components without their hooks).
    static void Clear();
};

} // namespace FrameWork::Localization
