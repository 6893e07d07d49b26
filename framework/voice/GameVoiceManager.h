#pragma once
// The voice-chat state of the client: which conference the player listens to, whether the microphone
// is open, and the voice engine brought in line with it through the backend links. The script
// assembly gives the conferences of each situation (lobby, team, battle); the battle screen's voice
// panel changes the choice. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Game
{

enum class SpeakerState : int32_t
{
    LobbyTeam = 0,
    BattleGroup = 1,
    World = 2,
    Disable = 3,
};

enum class MicroPhoneState : int32_t
{
    Enabled = 0,
    Disabled = 1,
};

const char* SpeakerStateName(SpeakerState state);

class GamePlayVoice;

// What the voice panel's analytics report of the battle it is in.
struct VoiceBattleFacts
{
    std::string gameMode;
    int64_t battleId = 0;
    int64_t sceneId = 0;
};

class GameVoiceManager
{
public:
    static constexpr const char* RecordAudioPermission = "android.permission.RECORD_AUDIO";
    static constexpr float kRefreshDelay = 0.5f;

    static SpeakerState GetSpeakerState();
    static void SetSpeakerState(SpeakerState state);
    static SpeakerState GetMicroState();
    static void SetMicroState(SpeakerState state);
    static const std::vector<SpeakerState>& VoiceStateList();
    static const std::vector<MicroPhoneState>& MicroPhoneStateList();
    static uint64_t CurrentConferenceId();
    static uint64_t BattleGroupConferenceId();
    static GamePlayVoice* Panel();

    static void SetConference(uint64_t lobbyTeamConferenceId, uint64_t worldConferenceId, uint64_t uid,
                              bool hasGroup);
    // Kept only when the last conference set has groups.
    static void SetGroupConference(uint64_t battleGroupConferenceId);
    static void LeaveConference();
    static void RefreshConferenceInfo();
    static void RefreshVoiceInfo();
    static void RefreshMicInfo();
    static void Register(GamePlayVoice* panel);
    static void UnRegister();
    static void CheckMicrophonePermission();
    static void OnPauseStateChanged(bool paused);
    // The voice engine's active speakers.
    static void ShowSpeakerUid(const std::vector<std::string>& speakers);

    // The team-mate panel marks a talking player while it lives (null: nobody marks).
    static void SetSpeakingMarks(std::function<void(std::string_view uid)> marks);
    // The battle controller tells the battle the panel is in (none outside a battle).
    static void SetBattleFacts(std::function<std::optional<VoiceBattleFacts>()> facts);
    static std::optional<VoiceBattleFacts> BattleFacts();

    // Back to the start of a process.
    static void Reset();
};

} // namespace Game
