#pragma once
// The scale mover: scales its object's local scale through `wayPointList` (absolute scales), each step
// with its ease and its stay time before it (`startDelay` before the first), in the per-frame update.
// On the server (`isOnServer`, the default) steps chain by themselves; on a client a finished step
// waits until the owner calls MoveToNextIf with the finished index. `onStartScale` receives preIndex,
// `onEndScale` the finished index.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "gear/core/TransformStruct.h"
#include "match/common/GameEventAdapter.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class FieldVisitor;
}

namespace Wobbly
{

class ScaleBehaviour : public Engine::Component
{
public:
    using OnStartScale = GameEvent<int32_t>;
    using OnEndScale = GameEvent<int32_t>;

    void OnDestroyed() override;

    void Init();
    // The first step goes to waypoint startIndex.
    void Init(int32_t startIndex);
    void MoveToNextIf(int32_t preIndexValue);
    int32_t preIndex() const;
    int32_t Index() const { return _index; }
    void SetIsServer(bool onServer) { isOnServer = onServer; }

    void Fields(Engine::FieldVisitor& f);

    // Level data.
    bool isLoop = false;
    float startDelay = 0.0f;
    std::vector<TransformStruct> wayPointList;
    // Run time.
    bool isOnServer = true;
    Engine::Tween tween;
    int32_t _index = -1;
    bool isFirstime = true;
    TransformStruct wpt;
    Engine::Vector3 target;
    float dur = 0.0f;
    float delay = 0.0f;
    bool isMoving = false;
    OnStartScale onStartScale{"ScaleBehaviour.onStartScale"};
    OnEndScale onEndScale{"ScaleBehaviour.onEndScale"};

private:
    void MoveToNext();
    void OnStepEnd();

    // The server reported the running step finished: go on when it ends here.
    bool advanceWhenDone = false;
};

} // namespace Wobbly
