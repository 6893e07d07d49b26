/*
 * Forwards the tutorial's input and camera switches to the battle interface and to the scene
 * objects that carry the cameras. No switch state is kept here: each call looks its target up
 * afresh, so this object may exist before the interface does and outlive it. A switch set while
 * the interface is absent is dropped, not replayed later.
 */
#include "apps/host/HostScreenSwitches.h"

#include "engine/scene/SceneObject.h"
#include "match/common/ICameraBinding.h"
#include "ui/camera/CameraStacking.h"
#include "ui/hud/GameUIManager.h"

namespace Wobbly
{

HostScreenSwitches::HostScreenSwitches()
{
    INewbiePresentation::SetCurrent(this);
}

HostScreenSwitches::~HostScreenSwitches()
{
    // Clears the slot only while it still points here, so a later instance's registration survives
    // this one's end.
    if (INewbiePresentation::Current() == this)
        INewbiePresentation::SetCurrent(nullptr);
}

bool HostScreenSwitches::EnableMove() const
{
    const GameUIManager* ui = GameUIManager::singleton();
    // With no interface this reads false, the same as a control switched off.
    return ui != nullptr && ui->EnableMove();
}

void HostScreenSwitches::SetEnableMove(bool enable)
{
    if (GameUIManager* ui = GameUIManager::singleton())
        ui->SetEnableMove(enable);
}

bool HostScreenSwitches::EnableJump() const
{
    const GameUIManager* ui = GameUIManager::singleton();
    return ui != nullptr && ui->EnableJump();
}

void HostScreenSwitches::SetEnableJump(bool enable)
{
    if (GameUIManager* ui = GameUIManager::singleton())
        ui->SetEnableJump(enable);
}

bool HostScreenSwitches::EnableAttack() const
{
    const GameUIManager* ui = GameUIManager::singleton();
    return ui != nullptr && ui->EnableAttack();
}

void HostScreenSwitches::SetEnableAttack(bool enable)
{
    if (GameUIManager* ui = GameUIManager::singleton())
        ui->SetEnableAttack(enable);
}

void HostScreenSwitches::SetLevelCamerasActive(bool active)
{
    // The instance is known here only by its interface, so a cast reaches the component behind it;
    // a null instance casts to null and is skipped.
    if (auto* binding = dynamic_cast<Engine::Component*>(ICameraBinding::instance()))
        binding->GetSceneObject()->SetActive(active);
    if (FrameWork::CameraStackingManager* stack = FrameWork::CameraStackingManager::Instance())
        stack->GetSceneObject()->SetActive(active);
}

} // namespace Wobbly
