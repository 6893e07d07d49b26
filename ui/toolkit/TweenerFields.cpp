// What interface templates set on the curve tweeners: the timing and shape of the base, then each
// member's ends. Absent keys keep the defaults of a new component.
#include "engine/assets/FieldVisitor.h"
#include "ui/toolkit/TweenColor.h"
#include "ui/toolkit/TweenPath.h"
#include "ui/toolkit/TweenPosition.h"
#include "ui/toolkit/TweenRotation.h"
#include "ui/toolkit/TweenScale.h"
#include "ui/toolkit/TweenShake.h"
#include "ui/toolkit/TweenVolume.h"
#include "ui/toolkit/UITweenAlpha.h"
#include "ui/toolkit/UITweenAnchorPosition.h"
#include "ui/toolkit/UITweenSizeDelta.h"
#include "ui/toolkit/UITweenSlider.h"

namespace FrameWork::Tween
{

// The member versions below call this first and then visit their own keys, so one template object
// can hold both the shared timing and the member's ends. OnFinished is not visited here, so
// callback entries do not come from these keys.
void Tweener::Fields(Engine::FieldVisitor& f)
{
    f.Field("method", method);
    f.Field("style", style);
    // A number outside the enumerations runs as the defaults: linear, once.
    if (static_cast<int32_t>(method) < 0 ||
        static_cast<int32_t>(method) > static_cast<int32_t>(Method::BounceOut))
        method = Method::Linear;
    // PingPong is 2, the highest style, so a 2 stays while a 9 or a -1 becomes Once.
    if (static_cast<int32_t>(style) < 0 ||
        static_cast<int32_t>(style) > static_cast<int32_t>(Style::PingPong))
        style = Style::Once;
    // A file's curve replaces the default one; without the key the default stays.
    ::Engine::AnimationCurve curve = AnimationCurve.value_or(DefaultCurve());
    f.Field("AnimationCurve", curve);
    // The visitor works on a plain curve, not on the optional. The tweener therefore always holds
    // a curve after this call, even if AnimationCurve had been reset before.
    AnimationCurve = std::move(curve);
    f.Field("IgnoreTimeScale", IgnoreTimeScale);
    f.Field("Delay", Delay);
    f.Field("Duration", Duration);
    f.Field("SteeperCurves", SteeperCurves);
    f.Field("TweenGroup", TweenGroup);
    f.Field("EventReceiver", EventReceiver);
    f.Field("CallWhenFinished", CallWhenFinished);
}

void TweenColor::Fields(Engine::FieldVisitor& f)
{
    Tweener::Fields(f);
    f.Field("From", From);
    f.Field("To", To);
}

// Path holds the authored points. The denser _pathPoints list that RebuildPoints derives from them
// is not visited.
void TweenPath::Fields(Engine::FieldVisitor& f)
{
    Tweener::Fields(f);
    f.Field("_from", _from);
    f.Field("_to", _to);
    f.Field("_gap", _gap);
    f.Field("IsWorld", IsWorld);
    f.Field("Path", Path);
    f.Field("Target", Target);
}

void TweenPosition::Fields(Engine::FieldVisitor& f)
{
    Tweener::Fields(f);
    f.Field("From", From);
    f.Field("To", To);
    f.Field("WorldSpace", WorldSpace);
}

void TweenRotation::Fields(Engine::FieldVisitor& f)
{
    Tweener::Fields(f);
    f.Field("From", From);
    f.Field("To", To);
    f.Field("QuaternionLerp", QuaternionLerp);
}

void TweenScale::Fields(Engine::FieldVisitor& f)
{
    Tweener::Fields(f);
    f.Field("From", From);
    f.Field("To", To);
    f.Field("Anchor", Anchor);
    f.Field("UpdatePosition", UpdatePosition);
}

// A shake has no From and To keys; its reach and kind come from Limit and ShakeType.
void TweenShake::Fields(Engine::FieldVisitor& f)
{
    Tweener::Fields(f);
    f.Field("IsLocal", IsLocal);
    f.Field("Limit", Limit);
    f.Field("ShakeType", ShakeType);
}

void TweenVolume::Fields(Engine::FieldVisitor& f)
{
    Tweener::Fields(f);
    f.Field("From", From);
    f.Field("To", To);
}

namespace UI
{

void UITweenAlpha::Fields(Engine::FieldVisitor& f)
{
    Tweener::Fields(f);
    f.Field("From", From);
    f.Field("To", To);
}

void UITweenAnchorPosition::Fields(Engine::FieldVisitor& f)
{
    Tweener::Fields(f);
    f.Field("From", From);
    f.Field("To", To);
}

void UITweenSizeDelta::Fields(Engine::FieldVisitor& f)
{
    Tweener::Fields(f);
    f.Field("From", From);
    f.Field("To", To);
}

// The keys carry a leading underscore, as in TweenPath, while the other members with two ends use
// From and To. A template must spell them exactly this way to reach these fields.
void UITweenSlider::Fields(Engine::FieldVisitor& f)
{
    Tweener::Fields(f);
    f.Field("_from", _from);
    f.Field("_to", _to);
}

} // namespace UI

} // namespace FrameWork::Tween
