#pragma once
// An object that the reference pool hands out again after Clear has reset it.
namespace Framework
{

class IReference
{
public:
    virtual ~IReference() = default;
    virtual void Clear() = 0;

private:
    friend class ReferenceCollection;
    // Set while the object waits in its pool; guarded by that pool's queue lock. It makes a second
    // release detectable at once, so one object is never queued (and handed out) twice.
    bool _inPool = false;
};

} // namespace Framework
