/*
 * Finds a child object by name in a map that is built from the listed items on the first lookup
 * and reused from then on, so items added later are not found.
 */
#include "ui/toolkit/ChildrenList.h"

#include "engine/services/Log.h"

namespace FrameWork::UI
{

Engine::SceneObject* ChildrenList::operator[](std::string_view name)
{
    if (!ChildObjects)
    {
        ChildObjects.emplace();
        // emplace keeps the first entry and returns false for a repeat, which is how a duplicate
        // shows up.
        for (const ChildItem& item : ChildItems)
            if (!ChildObjects->emplace(item.Name, item.Go).second && _duplicate.empty())
                _duplicate = item.Name;
        if (!_duplicate.empty())
            Engine::Log::Error("ChildrenList on " + GetName() + " lists the name \"" + _duplicate +
                               "\" twice");
    }
    if (!_duplicate.empty() && name == _duplicate)
    {
        Engine::Log::Error("ChildrenList on " + GetName() + ": \"" + std::string(name) +
                           "\" is listed twice");
        return nullptr;
    }
    // The map's std::less<> comparator lets the view be searched directly, without building a
    // string.
    const auto it = ChildObjects->find(name);
    if (it == ChildObjects->end())
    {
        Engine::Log::Error("ChildrenList on " + GetName() + " lists no child named \"" + std::string(name) +
                           "\"");
        return nullptr;
    }
    return it->second.Get();
}

} // namespace FrameWork::UI
