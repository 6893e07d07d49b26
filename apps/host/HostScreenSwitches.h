#pragma once
// What the tutorial switches on the host's battle screen (INewbiePresentation): the joystick, the jump and
// attack buttons of the battle interface, and the level cameras (the follow camera's object and the camera
// stack's). Installed while it lives; each call does nothing while the screen or camera is absent.
#include "modes/tutorial/TutorialServices.h"

namespace Wobbly
{

class HostScreenSwitches final : public INewbiePresentation
{
public:
    HostScreenSwitches();
    ~HostScreenSwitches() override;
    HostScreenSwitches(const HostScreenSwitches&) = delete;
    HostScreenSwitches& operator=(const HostScreenSwitches&) = delete;

    bool EnableMove() const override;
    void SetEnableMove(bool enable) override;
    bool EnableJump() const override;
    void SetEnableJump(bool enable) override;
    bool EnableAttack() const override;
    void SetEnableAttack(bool enable) override;
    void SetLevelCamerasActive(bool active) override;
};

} // namespace Wobbly
