#pragma once
// Marks a scene object as made by a Pool and sends it back there.
#include "engine/scene/Component.h"
#include "framework/pool/IPoolAble.h"

namespace FrameWork
{

class PoolAble : public Engine::Component, public IPoolAble
{
public:
    void SetPool(Pool* pool) override { _pool = pool; }
    Pool* GetPool() const { return _pool; }
    // Back to the pool after `delay` seconds of game time, at the earliest next frame. The object
    // must be active (its routine runs on it).
    void Recycle(float delay) override;

private:
    Pool* _pool = nullptr;
};

} // namespace FrameWork
