#pragma once
// The tween library: creates tweens and drives the running ones. One set of running tweens per
// process, updated by the engine loop once per frame and once per physics step (TweenDriver).
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace Engine
{

class Transform;

enum class TweenLogBehaviour : int32_t
{
    Default = 0,    // warnings and errors
    Verbose = 1,    // everything
    ErrorsOnly = 2, // errors only
};

class Tweens
{
public:
    // Start-up. Handles are never recycled, so recycleAllByDefault must be false (true is refused
    // with an error). Safe mode catches failing callbacks and kills tweens whose target is gone.
    static void Init(bool recycleAllByDefault, bool useSafeMode, TweenLogBehaviour logBehaviour);
    static bool IsInitialised();
    static bool SafeMode();
    static TweenLogBehaviour LogBehaviour();

    // A value tween from what the getter reads when the tween starts to endValue.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                    float duration);
    // Rotation along the shortest path between the start and end orientation.
    static Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                    Quaternion endValue, float duration);
    // Transform tweens; the tween ends quietly when the transform is destroyed.
    static Tween Move(Transform* target, Vector3 endValue, float duration);
    static Tween LocalMove(Transform* target, Vector3 endValue, float duration);
    static Tween MoveY(Transform* target, float endValue, float duration);
    static Tween LocalMoveY(Transform* target, float endValue, float duration);
    // World or local rotation to Euler angles (degrees), along the shortest path.
    static Tween Rotate(Transform* target, Vector3 endEuler, float duration);
    static Tween LocalRotate(Transform* target, Vector3 endEuler, float duration);
    static Tween Scale(Transform* target, Vector3 endValue, float duration);
    // Calls callback after delay seconds; by default ignoring the time scale.
    static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);
    static Sequence NewSequence();

    // Init installs this on the engine loop: frame tweens after the components' frame step, physics-step
    // tweens in the physics step before the world steps. Advances every running tween of that update type;
    // frame tweens that ignore the time scale take unscaledDeltaTime. Allocates nothing once the running list
    // has grown to its working size.
    static void Update(TweenUpdateType updateType, float deltaTime, float unscaledDeltaTime);

    // Kills every tween (with completion when asked).
    static int32_t KillAll(bool complete = false);
    // Running tweens (not killed, not inside a sequence).
    static int32_t ActiveCount();
    // Back to the state before Init, dropping every tween without callbacks (between tests).
    static void Reset();

    static void Warn(std::string_view message);
    static void Error(std::string_view message);

private:
    static Tween Register(TweenCorePtr core, float duration);
    static void InstallDriver();
};

} // namespace Engine
