#pragma once
// What the host reads of the tutorial's screen (the presenter's widgets on the interface model): where a
// finger would land and what is shown. Nothing while the presenter is absent. Main thread only.
#include "engine/math/Vector3.h"

#include <optional>

namespace Wobbly
{

struct TutorialScreen
{
    // The click zone's centre in screen pixels while it is shown and takes taps.
    static std::optional<Engine::Vector3> ClickZone();
    // The slide hint's point while the hint is shown.
    static std::optional<Engine::Vector3> SlidePoint();
    static bool AttackHintShown();
    static bool ItemHintShown();
    static bool DialogShown();
    static bool BannerShown();
    // The black mask faded in (not the mask left up after fading out).
    static bool BlackMaskShown();
};

} // namespace Wobbly
