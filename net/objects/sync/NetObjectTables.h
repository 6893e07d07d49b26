#pragma once
// The tables of active networked objects that the tick loop and the message pass walk: server-client,
// controlled and uncontrolled, each in the order objects joined. While locked, membership changes
// are queued and applied in request order when the lock is cleared.
#include "net/objects/sync/IStateFrameObject.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Corvid::Network
{

class NetObject;

class NetObjectTables
{
public:
    class Table
    {
    public:
        Table();
        bool Contains(const NetObject* obj) const;
        void Add(NetObject* obj);
        void Remove(const NetObject* obj);
        bool Empty() const { return objects.empty(); }
        size_t Size() const { return objects.size(); }
        NetObject* operator[](size_t i) const { return objects[i]; }
        // The same objects as state-frame objects, for the message pass.
        std::span<IStateFrameObject* const> AsStateFrameObjects() const { return stateFrameObjects; }

    private:
        std::vector<NetObject*> objects;
        std::vector<IStateFrameObject*> stateFrameObjects;
    };

    NetObjectTables();

    Table activeServerClientNetObjs;
    Table activeControlledNetObjs;
    Table activeUncontrolledNetObjs;

    bool AllEmpty() const
    {
        return activeServerClientNetObjs.Empty() && activeControlledNetObjs.Empty() &&
               activeUncontrolledNetObjs.Empty();
    }
    bool NetObjDictsLocked() const { return netObjDictsLocked; }
    // Clearing the lock re-evaluates every queued object with its view's current authority.
    void SetNetObjDictsLocked(bool locked);
    // Queues the object while locked; true when it was queued.
    bool QueueIfLocked(NetObject& obj);
    void RemoveFromAll(const NetObject& obj);
    // Every networked object bound to this tick engine; told when the engine goes away first.
    void Bind(NetObject& obj);
    void Unbind(const NetObject& obj);
    void ReleaseAll();

private:
    std::vector<NetObject*> members;
    std::vector<NetObject*> pendingActiveNetObjDictChanges;
    bool netObjDictsLocked = false;
};

} // namespace Corvid::Network
