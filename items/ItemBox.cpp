/*
 * Runs two item boxes that alternate between shown and hidden and, while shown, hand items to the
 * characters inside. `UpdateGearOrientation` advances the state on the `tickTime` accumulator, and
 * `UpdateGearPresentation` copies `enablePRroot` to the visual. `justEnable` marks a box that has
 * just appeared: characters already inside wait for `tickInterval`, while `CharacterEnter` clears
 * the mark so that a newcomer is served without that wait.
 */
#include "items/ItemBox.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/audio/GameSoundPlayer.h"
#include "items/ItemBoxHandOut.h"
#include "items/ItemManager.h"

namespace Wobbly
{

namespace
{
void ShowPresentation(Engine::SceneObject* root, bool shown)
{
    if (root != nullptr && root->ActiveSelf() != shown)
        root->SetActive(shown);
}
} // namespace

void ItemBox::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("interval", interval);
    f.Field("tickInterval", tickInterval);
    f.Field("selfControlled", selfControlled);
}

void ItemBox::OnActivated()
{
    CorvidGearBase::OnActivated();
    GameSoundPlayer::Play(SoundType::Refresh, GetTransform());
}

void ItemBox::InitGearServer()
{
    // A box that is not self-controlled starts hidden and stays so until `EnableItemBox`, since
    // the update does not show it by itself.
    if (!selfControlled)
    {
        tickTime = 0.0f;
        enablePRroot = false;
    }
}

void ItemBox::CharacterEnter()
{
    justEnable = false;
}

void ItemBox::EnableItemBox()
{
    if (!isServer())
        return;
    tickTime = 0.0f;
    enablePRroot = true;
    justEnable = true;
}

void ItemBox::DisableItemBox()
{
    if (!isServer())
        return;
    tickTime = 0.0f;
    enablePRroot = false;
}

void ItemBox::UpdateGearOrientation(float deltaTime)
{
    // One timer serves both phases: the hidden time against `interval`, and the time since
    // appearing against `tickInterval`. Each change of phase therefore has to reset it.
    tickTime += deltaTime;
    if (!enablePRroot)
    {
        if (!selfControlled || tickTime <= interval)
            return;
        tickTime = 0.0f;
        enablePRroot = true;
        justEnable = true;
    }
    // The turn is only shown (the presentation copies it); a battle server shows nothing.
    Engine::SceneObject* root = PY_root.Get();
    if (root != nullptr && !isServerOnly())
    {
        Engine::Transform* turned = root->GetTransform();
        // The step is multiplied on the left, so the box turns about the world's up axis even when
        // it is tilted.
        turned->SetRotation(Engine::Quaternion::AngleAxis(kTurnSpeed * deltaTime, Engine::Vector3::Up()) *
                            turned->Rotation());
    }
    if (characters.empty())
        return;
    if (justEnable)
    {
        if (tickTime < tickInterval)
            return;
        tickTime = 0.0f;
        justEnable = false;
    }
    ItemBoxHandOut::HandOut(characters, *GetSceneObject(), ItemBoxHandOut::Roll::GroupOrManager, false);
    // The reset makes `interval` count from the hand-out, not from the moment the box appeared.
    tickTime = 0.0f;
    enablePRroot = false;
}

void ItemBox::UpdateGearPresentation(float)
{
    Engine::SceneObject* presentation = PR_root.Get();
    // When the visual root is the box's own object it is left alone, as hiding it would deactivate
    // the object that carries this component.
    if (presentation == nullptr || presentation == GetSceneObject())
        return;
    ShowPresentation(presentation, enablePRroot);
    if (enablePRroot && PY_root)
        presentation->GetTransform()->SetRotation(PY_root->GetTransform()->Rotation());
}

// ---------------------------------------------------------------------------------------------

void ItemBoxAssigned::Fields(Engine::FieldVisitor& f)
{
    CorvidGearBase::Fields(f);
    f.Field("assignItemId", assignItemId);
    f.Field("interval", interval);
    f.Field("tickInterval", tickInterval);
}

int32_t ItemBoxAssigned::AssignItemId() const
{
    // An id the manager does not know, or a missing manager, gives -1 instead of the configured
    // id.
    ItemManager* manager = ItemManager::instance();
    return manager != nullptr && manager->GetItem(assignItemId) != nullptr ? assignItemId : -1;
}

void ItemBoxAssigned::CharacterEnter()
{
    justEnable = false;
    GameSoundPlayer::Play(SoundType::Prop, GetTransform());
}

void ItemBoxAssigned::UpdateGearOrientation(float deltaTime)
{
    if (enablePRroot)
    {
        if (characters.empty())
            return;
        if (justEnable)
        {
            // The timer runs here only while someone is inside, so a box standing empty does not
            // use up the wait.
            if (tickTime < tickInterval)
            {
                tickTime += deltaTime;
                return;
            }
            tickTime = 0.0f;
            justEnable = false;
        }
        ItemBoxHandOut::HandOut(characters, *GetSceneObject(), ItemBoxHandOut::Roll::Fixed, false,
                                AssignItemId());
        enablePRroot = false;
        return;
    }
    // The time is tested before it is added: with an `interval` of 1.0 and steps of 0.25 from
    // zero, four updates count and the fifth shows the box.
    if (tickTime >= interval)
    {
        tickTime = 0.0f;
        enablePRroot = true;
        justEnable = true;
        return;
    }
    tickTime += deltaTime;
}

void ItemBoxAssigned::UpdateGearPresentation(float)
{
    Engine::SceneObject* presentation = PR_root.Get();
    if (presentation != nullptr && presentation != GetSceneObject())
        ShowPresentation(presentation, enablePRroot);
}

} // namespace Wobbly
