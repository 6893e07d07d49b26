#include "net/objects/sync/NetObjectTables.h"

#include "net/objects/sync/NetObject.h"

#include <algorithm>

namespace Corvid::Network
{

namespace
{
constexpr size_t kTableCapacity = 29;
}

NetObjectTables::Table::Table()
{
    objects.reserve(kTableCapacity);
    stateFrameObjects.reserve(kTableCapacity);
}

bool NetObjectTables::Table::Contains(const NetObject* obj) const
{
    return std::find(objects.begin(), objects.end(), obj) != objects.end();
}

void NetObjectTables::Table::Add(NetObject* obj)
{
    if (Contains(obj))
        return;
    objects.push_back(obj);
    stateFrameObjects.push_back(obj);
}

void NetObjectTables::Table::Remove(const NetObject* obj)
{
    const auto found = std::find(objects.begin(), objects.end(), obj);
    if (found == objects.end())
        return;
    stateFrameObjects.erase(stateFrameObjects.begin() + (found - objects.begin()));
    objects.erase(found);
}

NetObjectTables::NetObjectTables()
{
    pendingActiveNetObjDictChanges.reserve(kTableCapacity);
}

void NetObjectTables::SetNetObjDictsLocked(bool locked)
{
    netObjDictsLocked = locked;
    if (locked)
        return;
    for (size_t i = 0; i < pendingActiveNetObjDictChanges.size() && !netObjDictsLocked; ++i)
    {
        NetObject* obj = pendingActiveNetObjDictChanges[i];
        if (obj != nullptr)
            obj->DetermineActiveAndControlled(obj->CurrentIsMine());
    }
    pendingActiveNetObjDictChanges.clear();
}

bool NetObjectTables::QueueIfLocked(NetObject& obj)
{
    if (!netObjDictsLocked)
        return false;
    pendingActiveNetObjDictChanges.push_back(&obj);
    return true;
}

void NetObjectTables::RemoveFromAll(const NetObject& obj)
{
    activeServerClientNetObjs.Remove(&obj);
    activeControlledNetObjs.Remove(&obj);
    activeUncontrolledNetObjs.Remove(&obj);
    for (NetObject*& pending : pendingActiveNetObjDictChanges)
        if (pending == &obj)
            pending = nullptr;
}

void NetObjectTables::Bind(NetObject& obj)
{
    if (std::find(members.begin(), members.end(), &obj) == members.end())
        members.push_back(&obj);
}

void NetObjectTables::Unbind(const NetObject& obj)
{
    RemoveFromAll(obj);
    members.erase(std::remove(members.begin(), members.end(), &obj), members.end());
}

void NetObjectTables::ReleaseAll()
{
    for (NetObject* obj : members)
        obj->OnMasterDestroyed();
    members.clear();
    pendingActiveNetObjDictChanges.clear();
}

} // namespace Corvid::Network
