/*
 * Keeps one process-wide voice state and turns it into calls on the backend links. SetConference
 * fills in the conference ids, the offered lists and a first choice, then lets a registered panel
 * adjust that choice before RefreshConferenceInfo joins or mutes. The speaker and microphone
 * setters only record a value; the voice engine hears of it when a Refresh method runs. Switching
 * conference delays the audio and microphone calls, while staying in the same one applies them at
 * once.
 */
#include "framework/voice/GameVoiceManager.h"

#include "framework/log/Log.h"
#include "framework/routine/RoutineManager.h"
#include "framework/sdk/AndroidBridge.h"
#include "framework/sdk/BackendLinks.h"
#include "framework/voice/GamePlayVoice.h"

#include <algorithm>

namespace Game
{

namespace
{
struct VoiceState
{
    SpeakerState speakerState = SpeakerState::Disable;
    // Shares the channel enum, but RefreshMicInfo only asks whether it is Disable; the other
    // values all mean an open microphone.
    SpeakerState microState = SpeakerState::Disable;
    std::vector<SpeakerState> voiceStateList;
    std::vector<MicroPhoneState> microPhoneStateList;
    uint64_t _lobbyTeamConferenceId = 0;
    uint64_t _battleGroupConferenceId = 0;
    uint64_t _worldConferenceId = 0;
    uint64_t _currentConferenceId = 0;
    std::string _uid;
    bool _hasGroup = false;
    SpeakerState _playerState = SpeakerState::Disable;
    SpeakerState _lastPlayerState = SpeakerState::Disable;
    // Not owned: a panel must be unregistered before it is destroyed, or SetConference would call
    // through a dangling pointer.
    GamePlayVoice* _sVoice = nullptr;
    std::function<void(std::string_view)> speakingMarks;
    std::function<std::optional<VoiceBattleFacts>()> battleFacts;
};

VoiceState& S()
{
    static VoiceState state;
    return state;
}

FrameWork::BackendLinks& Links()
{
    return FrameWork::BackendLinks::Get();
}
} // namespace

const char* SpeakerStateName(SpeakerState state)
{
    switch (state)
    {
    case SpeakerState::LobbyTeam:
        return "LobbyTeam";
    case SpeakerState::BattleGroup:
        return "BattleGroup";
    case SpeakerState::World:
        return "World";
    case SpeakerState::Disable:
        return "Disable";
    }
    // Reached only by a value cast from outside the enum, since each named state returns above.
    return "Unknown";
}

SpeakerState GameVoiceManager::GetSpeakerState()
{
    return S().speakerState;
}

void GameVoiceManager::SetSpeakerState(SpeakerState state)
{
    S().speakerState = state;
}

SpeakerState GameVoiceManager::GetMicroState()
{
    return S().microState;
}

void GameVoiceManager::SetMicroState(SpeakerState state)
{
    S().microState = state;
}

const std::vector<SpeakerState>& GameVoiceManager::VoiceStateList()
{
    return S().voiceStateList;
}

const std::vector<MicroPhoneState>& GameVoiceManager::MicroPhoneStateList()
{
    return S().microPhoneStateList;
}

uint64_t GameVoiceManager::CurrentConferenceId()
{
    return S()._currentConferenceId;
}

uint64_t GameVoiceManager::BattleGroupConferenceId()
{
    return S()._battleGroupConferenceId;
}

GamePlayVoice* GameVoiceManager::Panel()
{
    return S()._sVoice;
}

// The lobby team wins the first choice, then the world if there are no groups, then the battle
// group. Ids 5 and 77 without groups start on LobbyTeam and offer LobbyTeam, World and Disable.
// With both ids 0 and no groups only Disable is offered, and the earlier speaker and microphone
// states stay.
void GameVoiceManager::SetConference(uint64_t lobbyTeamConferenceId, uint64_t worldConferenceId, uint64_t uid,
                                     bool hasGroup)
{
    VoiceState& s = S();
    s.voiceStateList.clear();
    s.microPhoneStateList.clear();
    s._lobbyTeamConferenceId = lobbyTeamConferenceId;
    s._worldConferenceId = worldConferenceId;
    s._hasGroup = hasGroup;
    s._uid = std::to_string(uid);
    s._playerState = SpeakerState::Disable;

    std::optional<SpeakerState> initial;
    if (lobbyTeamConferenceId != 0)
        initial = SpeakerState::LobbyTeam;
    else if (worldConferenceId != 0 && !hasGroup)
        initial = SpeakerState::World;
    else if (hasGroup)
        initial = SpeakerState::BattleGroup;
    if (initial)
        s.speakerState = s.microState = s._playerState = *initial;

    if (lobbyTeamConferenceId != 0)
        s.voiceStateList.push_back(SpeakerState::LobbyTeam);
    if (worldConferenceId != 0 && !hasGroup)
        s.voiceStateList.push_back(SpeakerState::World);
    if (hasGroup)
        s.voiceStateList.push_back(SpeakerState::BattleGroup);
    s.voiceStateList.push_back(SpeakerState::Disable);
    // Sorting by enum value gives a fixed order whatever was pushed first, with Disable (3) at the
    // end.
    std::sort(s.voiceStateList.begin(), s.voiceStateList.end());
    s.microPhoneStateList = {MicroPhoneState::Enabled, MicroPhoneState::Disabled};

    if (s._sVoice)
    {
        // The panel goes first because it can replace the first choice with the stored one;
        // refreshing earlier could join a conference the player has turned off.
        s._sVoice->SetButtonState();
        RefreshConferenceInfo();
    }
}

// Has to follow SetConference, which decides whether groups exist. It only stores the id; joining
// waits for the next RefreshConferenceInfo.
void GameVoiceManager::SetGroupConference(uint64_t battleGroupConferenceId)
{
    if (S()._hasGroup)
        S()._battleGroupConferenceId = battleGroupConferenceId;
}

void GameVoiceManager::LeaveConference()
{
    // Forgetting the id lets a later refresh rejoin the same conference; if 5 stayed here, a
    // target of 5 would count as already joined.
    S()._currentConferenceId = 0;
    Links().VoiceLeaveConference();
    Links().VoiceStopAudio();
    Links().VoiceCloseMic();
}

void GameVoiceManager::RefreshConferenceInfo()
{
    VoiceState& s = S();
    // Starting from the current conference means Disable causes no switch: the player stays joined
    // and is only muted.
    uint64_t target = s._currentConferenceId;
    switch (s.speakerState)
    {
    case SpeakerState::LobbyTeam:
        target = s._lobbyTeamConferenceId;
        break;
    case SpeakerState::BattleGroup:
        target = s._battleGroupConferenceId;
        break;
    case SpeakerState::World:
        target = s._worldConferenceId;
        break;
    case SpeakerState::Disable:
        break;
    }
    // A target of 0 means the chosen channel has no id yet, so the current conference is kept.
    if (target != 0 && target != s._currentConferenceId)
    {
        s._lastPlayerState = s._playerState;
        Links().VoiceLeaveConference();
        s._currentConferenceId = target;
        Links().VoiceJoinConference(target, s._uid);
        Links().VoiceSetGameVoiceAction(&GameVoiceManager::ShowSpeakerUid);
        if (FrameWork::RoutineManager* runner = FrameWork::RoutineManager::Instance())
            runner->DelayCall(kRefreshDelay,
                              []
                              {
                                  // The states are read when the delay ends, so a choice changed
                                  // in that half second is the one applied.
                                  RefreshVoiceInfo();
                                  RefreshMicInfo();
                              });
        return;
    }
    RefreshVoiceInfo();
    RefreshMicInfo();
}

void GameVoiceManager::RefreshVoiceInfo()
{
    if (S().speakerState == SpeakerState::Disable)
        Links().VoiceStopAudio();
    else
        Links().VoiceStartAudio();
}

void GameVoiceManager::RefreshMicInfo()
{
    if (S().microState == SpeakerState::Disable)
        Links().VoiceCloseMic();
    else
        Links().VoiceOpenMic();
}

void GameVoiceManager::Register(GamePlayVoice* panel)
{
    S()._sVoice = panel;
}

void GameVoiceManager::UnRegister()
{
    S()._sVoice = nullptr;
}

void GameVoiceManager::CheckMicrophonePermission()
{
    FrameWork::AndroidBridge& bridge = FrameWork::AndroidBridge::Get();
    if (!bridge.HasPermission(RecordAudioPermission))
        bridge.RequestPermission(RecordAudioPermission);
}

void GameVoiceManager::OnPauseStateChanged(bool paused)
{
    if (paused)
    {
        Links().VoiceStopAudio();
        Links().VoiceCloseMic();
        return;
    }
    // The pause leaves microState as it was, so a later RefreshMicInfo opens the microphone again.
    RefreshVoiceInfo();
}

void GameVoiceManager::ShowSpeakerUid(const std::vector<std::string>& speakers)
{
    for (const std::string& uid : speakers)
    {
        Framework::Log::Info("ShowSpeakerUid  GameVoiceManager SpeakersList count " +
                             std::to_string(speakers.size()));
        if (S().speakingMarks)
            S().speakingMarks(uid);
    }
}

void GameVoiceManager::SetSpeakingMarks(std::function<void(std::string_view uid)> marks)
{
    S().speakingMarks = std::move(marks);
}

void GameVoiceManager::SetBattleFacts(std::function<std::optional<VoiceBattleFacts>()> facts)
{
    S().battleFacts = std::move(facts);
}

std::optional<VoiceBattleFacts> GameVoiceManager::BattleFacts()
{
    return S().battleFacts ? S().battleFacts() : std::nullopt;
}

void GameVoiceManager::Reset()
{
    // Drops the panel pointer and both callbacks as well, but sends nothing to the links.
    S() = VoiceState{};
}

} // namespace Game
