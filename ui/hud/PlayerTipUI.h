#pragma once
// The tip line under the battle clock: the time-left warning, and for a player new to the chosen
// character a hint about its special move that closes as soon as the player has used the move once.
// The local role and its level come from the script front end's role information (the hot-fix
// bridge, `AppdomainManager::GetRoleInfo`): without the bridge there is no hint. Main thread only.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace Engine
{
class Animator;
class FieldVisitor;
class Text;
} // namespace Engine

namespace Wobbly
{
class AdvancedWalkerController;
class CharacterInput;
} // namespace Wobbly

class PlayerTipUI : public Engine::Component
{
public:
    static constexpr const char* kTimeTipKey = "Gameplay_Ui_10001";
    static constexpr float kRiseTime = 0.25f;
    static constexpr float kTimeTipHide = 1.2f;
    static constexpr float kFishHold = 1.0f;

    struct RoleInfo
    {
        uint32_t roleId = 0;
        int32_t level = 0;
    };
    // Stands in for the hot-fix bridge when set (tests); empty, the bridge answers.
    static inline std::function<std::optional<RoleInfo>()> RoleInfoSource;

    Engine::Ref<Engine::Text> TipText;
    Engine::Ref<Engine::Text> TipPopupText;
    Engine::Ref<Engine::SceneObject> TipPopup;
    Engine::Ref<Engine::Animator> _waitingAnimator;

    void Fields(Engine::FieldVisitor& f);
    void OnDeactivated() override;

    void ShowRoleTip(Wobbly::CharacterInput* input);
    void ShowTimeTip(int32_t seconds);
    void ShowTimeHide();

    bool DinosaurCondition();
    bool FishCondition();
    Engine::Routine DinosaurSkillCheck();
    Engine::Routine CloudSkillCheck();
    Engine::Routine FishSkillCheck();
    Engine::Routine DucklingSkillCheck();

    bool CheckRunning() const { return m_checkRoutine.IsRunning(); }
    float tickTime = 0.0f;

private:
    static bool ClosesDinosaur(Engine::Ref<PlayerTipUI> tip);
    static bool ClosesFish(Engine::Ref<PlayerTipUI> tip);
    static bool DoubleJumping(Engine::Ref<Wobbly::AdvancedWalkerController> walker);
    static bool Dashing(Engine::Ref<Wobbly::AdvancedWalkerController> walker);
    void HideTip();
    Wobbly::AdvancedWalkerController* InputWalker() const;

    Engine::Ref<Wobbly::CharacterInput> m_input;
    Engine::Ref<Wobbly::AdvancedWalkerController> localPlayerAWC;
    Engine::RoutineHandle m_checkRoutine;
};
