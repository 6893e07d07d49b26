/*
 * Looks up the callback of an event kind, first match first, and appends an empty entry if none
 * matches.
 */
#include "engine/ui/EventTrigger.h"

namespace Engine
{

UIEvent<PointerEventData&>& EventTrigger::EntryFor(EventTriggerType kind)
{
    for (Entry& entry : triggers)
        if (entry.eventID == kind)
            return entry.callback;
    triggers.push_back({});
    triggers.back().eventID = kind;
    return triggers.back().callback;
}

} // namespace Engine
