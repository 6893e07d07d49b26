#pragma once
// Tweens the local position (the world position with WorldSpace).
#include "engine/math/Vector3.h"
#include "ui/toolkit/Tweener.h"

namespace FrameWork::Tween
{

class TweenPosition : public Tweener
{
public:
    Engine::Vector3 From;
    Engine::Vector3 To;
    bool WorldSpace = false;

    // What a template file sets: the tweener's own fields, then the member's.
    void Fields(Engine::FieldVisitor& f);

    Engine::Vector3 Value() const;
    void SetValue(Engine::Vector3 position);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

} // namespace FrameWork::Tween
