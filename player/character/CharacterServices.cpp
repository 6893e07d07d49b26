/*
 * Holds one process-wide slot per service and hands it out through the static Current and
 * SetCurrent pairs. Current gives null until a service is registered, and again after
 * SetCurrent(nullptr), so callers test the result before use.
 */
#include "player/character/CharacterServices.h"

#include "framework/tables/ConfigManager.h"
#include "player/roster/PlayerBasicInfo.h"

namespace Wobbly
{
namespace
{
// These are plain pointers that own nothing: whoever registers a service must clear its slot
// before the object dies.
ICharacterMatch* gMatch = nullptr;
ICharacterEvents* gEvents = nullptr;
ICharacterPresentation* gPresentation = nullptr;
ICharacterGear* gGear = nullptr;
} // namespace

bool ICharacterMatch::IsTopPlayer(const PlayerBasicInfo& profile) const
{
    // Default for matches that don't override the test; the answer comes from the configuration
    // alone, not from match state.
    return ConfigManager::ShouldShowBigDevilEffect(&profile);
}

ICharacterMatch* ICharacterMatch::Current()
{
    return gMatch;
}
void ICharacterMatch::SetCurrent(ICharacterMatch* match)
{
    gMatch = match;
}
ICharacterEvents* ICharacterEvents::Current()
{
    return gEvents;
}
void ICharacterEvents::SetCurrent(ICharacterEvents* events)
{
    gEvents = events;
}
ICharacterPresentation* ICharacterPresentation::Current()
{
    return gPresentation;
}
void ICharacterPresentation::SetCurrent(ICharacterPresentation* presentation)
{
    gPresentation = presentation;
}
ICharacterGear* ICharacterGear::Current()
{
    return gGear;
}
void ICharacterGear::SetCurrent(ICharacterGear* gear)
{
    gGear = gear;
}

} // namespace Wobbly
