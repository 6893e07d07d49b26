/*
 * Holds the process-wide pointers to the current level and presentation, and looks up a role's
 * equipment prefix.
 */
#include "player/walker/WalkerHooks.h"

#include "framework/tables/ConfigManager.h"

#include <stdexcept>

namespace Wobbly
{
namespace
{
// Borrowed, not owned: whoever sets it must clear it before the object dies.
IWalkerLevel* gLevel = nullptr;
IWalkerPresentation* gPresentation = nullptr;
} // namespace

std::string EquipmentPrefixOf(uint32_t roleId)
{
    // A failed lookup becomes an empty prefix, so callers need no handler of their own.
    try
    {
        return ConfigManager::GetRole(roleId).EquipmentPreName();
    }
    catch (const std::exception&)
    {
        return {};
    }
}

IWalkerLevel* IWalkerLevel::Current()
{
    return gLevel;
}

void IWalkerLevel::SetCurrent(IWalkerLevel* level)
{
    gLevel = level;
}

IWalkerPresentation* IWalkerPresentation::Current()
{
    return gPresentation;
}

void IWalkerPresentation::SetCurrent(IWalkerPresentation* presentation)
{
    gPresentation = presentation;
}

} // namespace Wobbly
