/*
 * Maps the guide's records to the keys of their asset and connects the battle controller to the
 * guide's two events. Loading visits UserGuideSO, then each step, and a step's optional parts
 * through a small adapter that creates them on demand. Install is separate from loading and has to
 * run before the controller's hooks can raise anything.
 */
#include "modes/tutorial/UserGuideData.h"

#include "engine/assets/FieldVisitor.h"
#include "framework/loading/ResourceLoader.h"
#include "match/GameFlowController.h"

namespace Game::Data
{

namespace
{
// A step's optional part: made from its defaults when the asset names it, else left as none.
template <class R> struct Present
{
    // A reference, so that what is read lands directly in the step's own field.
    std::optional<R>& value;
    void Fields(Engine::FieldVisitor& f)
    {
        // Only an empty part is created; one that already has a value keeps it and is read over.
        // Keys the asset leaves out keep the defaults that emplace gave: a dramaData with only a
        // key still has delayTime 0.5.
        if (!value)
            value.emplace();
        value->Fields(f);
    }
};

template <class R> void OptionalField(Engine::FieldVisitor& f, std::string_view name, std::optional<R>& value)
{
    // The adapter lives only for this call, which is enough because the value it fills belongs to
    // the caller.
    Present<R> present{value};
    f.Field(name, present);
}
} // namespace

void UserGuideDramaData::Fields(Engine::FieldVisitor& f)
{
    f.Field("key", key);
    f.Field("headImageKey", headImageKey);
    f.Field("direction", direction);
    f.Field("delayTime", delayTime);
    f.Field("showBlink", showBlink);
    f.Field("blinkTransformPath", blinkTransformPath);
    f.Field("blinkInterval", blinkInterval);
    f.Field("princessAction", princessAction);
    f.Field("nameText", nameText);
}

void UserGuideClickData::Fields(Engine::FieldVisitor& f)
{
    f.Field("clickedTransformPath", clickedTransformPath);
    f.Field("circleFocusTransformPath", circleFocusTransformPath);
    f.Field("clickEffect", clickEffect);
    f.Field("effectTime", effectTime);
    f.Field("offsetFinger", offsetFinger);
    f.Field("scaleFinger", scaleFinger);
    f.Field("offsetCircle", offsetCircle);
    f.Field("offsetEffect", offsetEffect);
    f.Field("scaleFrom", scaleFrom);
    f.Field("scaleTo", scaleTo);
    f.Field("scaleTime", scaleTime);
    f.Field("wh", wh);
}

void UserGuideWaitEnterGameData::Fields(Engine::FieldVisitor& f)
{
    // The key is spelled exactly like the member, and an asset has to use the same spelling to be
    // read.
    f.Field("sucessStepNum", sucessStepNum);
    f.Field("failStepNum", failStepNum);
}

void UserGuideData::Fields(Engine::FieldVisitor& f)
{
    f.Field("isActive", isActive);
    f.Field("num", num);
    f.Field("guideType", guideType);
    // These three go through OptionalField so that a step without them stays empty; a reader can
    // then tell "not authored" from "authored with defaults".
    OptionalField(f, "dramaData", dramaData);
    OptionalField(f, "clickData", clickData);
    OptionalField(f, "waitEnterGameData", waitEnterGameData);
    f.Field("enterTrigger", enterTrigger);
    f.Field("exitTrigger", exitTrigger);
    f.Field("waitTime", waitTime);
    f.Field("disconnectNum", disconnectNum);
    f.Field("isFinalStep", isFinalStep);
    f.Field("alphaZero", alphaZero);
    f.Field("showFinger", showFinger);
    f.Field("nextStepNum", nextStepNum);
    f.Field("levelLimit", levelLimit);
    f.Field("hideChatAndInviteUI", hideChatAndInviteUI);
    f.Field("showDanModel", showDanModel);
}

void UserGuideSO::Fields(Engine::FieldVisitor& f)
{
    f.Field("currentStep", currentStep);
    f.Field("userGuideDatas", userGuideDatas);
}

// The result is shared and const, so readers cannot advance currentStep in it and have to keep
// their progress elsewhere.
std::shared_ptr<const UserGuideSO> UserGuideSO::Load(std::string_view address)
{
    return FrameWork::ResourceLoader::Load<UserGuideSO>(address);
}

void UserGuideDataUtil::Install()
{
    // The hooks capture nothing and use only static events, so they stay valid for as long as the
    // program runs. A second Install just assigns the same behaviour again.
    Wobbly::GameFlowController::UserGuide.enterGameSucceedOrFailed = []
    {
        if (!EnterGameSucceedOrFailed.Empty())
            EnterGameSucceedOrFailed.Invoke();
    };
    Wobbly::GameFlowController::UserGuide.waitEnterGame = [](bool entered)
    {
        if (!WaitEnterGame.Empty())
            WaitEnterGame.Invoke(entered);
    };
}

} // namespace Game::Data
