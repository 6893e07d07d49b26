/*
 * Models a guide as a list of numbered steps, each with a type, an enter and an exit trigger, and
 * up to three optional parts that hold the details for certain types. Steps refer to each other by
 * number, not by pointer or list index. Every record has a Fields method through which the asset
 * is read, and the member initialisers supply whatever the asset leaves out. The events stand
 * apart from the records and are reached through static members.
 */
#pragma once
// The lobby guide's records and its authored asset. The lobby front end (outside this system) reads the
// steps; this system only lays them out, loads the asset and raises the two battle-entry events.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "match/common/GameEventAdapter.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
// Declared only, as the records take the visitor by reference; the definition is needed just in
// the source file.
class FieldVisitor;
}

namespace Game::Data
{

// Click, drama and wait-enter-game steps have a matching optional part in UserGuideData; Trigger
// and Wait have none and must do with the step's plain fields.
enum class EUserGuideType : int32_t
{
    GuideClick = 0,
    Drama = 1,
    Trigger = 2,
    Wait = 3,
    WaitEnterGame = 4,
};

// Holds no data; it only gives TriggerType its scope.
struct UserGuideTriggerData
{
    enum class TriggerType : int32_t
    {
        None = 0,
        EnterLobby = 1,
        AquireTreasure = 2,
        UnlockFeatures = 3,
        Lobby2TeamEnd = 4,
        Bag2LobbyEnd = 5,
        Lobby2BagEnd = 6,
        SurviveUnlock = 7,
        NewbieTaskReward = 8,
        WaitEnterGame = 9,
    };
};

struct UserGuideDramaData
{
    enum class Direction : int32_t
    {
        Left = 0,
        Right = 1,
    };

    std::string key;
    std::string headImageKey;
    Direction direction = Direction::Left;
    float delayTime = 0.5f;
    bool showBlink = false;
    std::string blinkTransformPath;
    float blinkInterval = 1.0f;
    std::string princessAction;
    // Kept when an authored drama part has no nameText key.
    std::string nameText = "NoviceDialogue_39";

    void GetTransformPath() {}
    void Fields(Engine::FieldVisitor& f);
};

struct UserGuideClickData
{
    std::string clickedTransformPath;
    std::string circleFocusTransformPath;
    std::string clickEffect;
    float effectTime = 2.0f;
    Engine::Vector2 offsetFinger;
    Engine::Vector3 scaleFinger{1.0f, 1.0f, 1.0f};
    Engine::Vector2 offsetCircle;
    Engine::Vector2 offsetEffect;
    Engine::Vector3 scaleFrom{40.0f, 40.0f, 40.0f};
    Engine::Vector3 scaleTo{1.0f, 1.0f, 1.0f};
    float scaleTime = 0.8f;
    Engine::Vector2 wh{8000.0f, 8000.0f};

    void GetTransformPath() {}
    void GetCircleFocusTransformPath() {}
    void Fields(Engine::FieldVisitor& f);
};

struct UserGuideWaitEnterGameData
{
    // Both numbers are 0 until authored.
    int32_t sucessStepNum = 0;
    int32_t failStepNum = 0;

    void Fields(Engine::FieldVisitor& f);
};

// Nothing here ties guideType to the optional parts: a default step is of type GuideClick and yet
// has no clickData. Code must test the part itself before reading it.
struct UserGuideData
{
    bool isActive = true;
    int32_t num = 0;
    EUserGuideType guideType = EUserGuideType::GuideClick;
    // None until authored.
    std::optional<UserGuideDramaData> dramaData;
    std::optional<UserGuideClickData> clickData;
    std::optional<UserGuideWaitEnterGameData> waitEnterGameData;
    // Both triggers default to None, so a step names only those it needs.
    UserGuideTriggerData::TriggerType enterTrigger = UserGuideTriggerData::TriggerType::None;
    UserGuideTriggerData::TriggerType exitTrigger = UserGuideTriggerData::TriggerType::None;
    float waitTime = 5.0f;
    int32_t disconnectNum = 0;
    bool isFinalStep = false;
    bool alphaZero = false;
    bool showFinger = false;
    int32_t nextStepNum = 0;
    int32_t levelLimit = -1;
    bool hideChatAndInviteUI = false;
    bool showDanModel = false;

    // Zero is the only value that means no next step; a negative number counts as one, so both 1
    // and -1 give true.
    bool HasNextStep() const { return nextStepNum != 0; }
    void Fields(Engine::FieldVisitor& f);
};

struct UserGuideSO
{
    // Unsigned, while a step's num is signed: in a direct comparison a num of -1 would be
    // converted to 4294967295.
    uint32_t currentStep = 0;
    std::vector<UserGuideData> userGuideDatas;

    void Fields(Engine::FieldVisitor& f);
    // The authored asset by address (content/tutorial/UserGuideSO.json under "UserGuideSO"); null when
    // absent or malformed.
    static std::shared_ptr<const UserGuideSO> Load(std::string_view address = "UserGuideSO");
};

class UserGuideDataUtil
{
public:
    // Inline statics, so every source file that includes this header shares the same two event
    // objects, and a handler stays attached until it is removed.
    static inline Wobbly::GameEvent<> EnterGameSucceedOrFailed{"EnterGameSucceedOrFailed"};
    static inline Wobbly::GameEvent<bool> WaitEnterGame{"WaitEnterGame"};

    // Hands the battle controller its level-entry hooks: each raises its event only when a handler is
    // attached.
    static void Install();
    static void GetPath(std::string_view) {}
};

} // namespace Game::Data
