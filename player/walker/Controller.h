#pragma once
// The base of both walkers: four events with a 3-vector argument and the three queries the body
// turner, the animation driver and other parts read.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <functional>
#include <utility>
#include <vector>

namespace Wobbly
{

// A multicast event with one 3-vector argument; handlers are removed by the id Add returned.
class VectorEvent
{
public:
    using Handler = std::function<void(Engine::Vector3)>;

    int Add(Handler handler)
    {
        handlers.emplace_back(nextId, std::move(handler));
        return nextId++;
    }
    void Remove(int id)
    {
        for (auto it = handlers.begin(); it != handlers.end(); ++it)
        {
            if (it->first == id)
            {
                handlers.erase(it);
                return;
            }
        }
    }
    int Count() const { return static_cast<int>(handlers.size()); }
    // Handlers added or removed while it runs take effect from the next raise.
    void Invoke(Engine::Vector3 value) const
    {
        const size_t n = handlers.size();
        for (size_t i = 0; i < n && i < handlers.size(); ++i)
        {
            Handler call = handlers[i].second;
            if (call)
                call(value);
        }
    }

private:
    std::vector<std::pair<int, Handler>> handlers;
    int nextId = 1;
};

class Controller : public Engine::Component
{
public:
    VectorEvent OnJump;
    VectorEvent OnLand;
    VectorEvent OnAttack;
    VectorEvent OnAttackEnd;

    virtual Engine::Vector3 GetVelocity() = 0;
    virtual Engine::Vector3 GetMovementVelocity() = 0;
    virtual bool IsGrounded() = 0;
};

} // namespace Wobbly
