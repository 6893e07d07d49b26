#pragma once
namespace FrameWork
{

class Pool;

class IPoolAble
{
public:
    virtual ~IPoolAble() = default;
    virtual void SetPool(Pool* pool) = 0;
    virtual void Recycle(float delay) = 0;
};

} // namespace FrameWork
