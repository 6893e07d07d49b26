#include "framework/voice/GamePlayVoice.h"

#include "framework/localization/LocalizeManager.h"
#include "framework/log/Log.h"
#include "framework/sdk/AnalyticsManager.h"
#include "framework/storage/LocalStorage.h"
#include "framework/storage/PreferenceKeys.h"
#include "framework/text/StringFormat.h"

#include "engine/assets/ComponentRegistry.h"

namespace Game
{

using FrameWork::LocalStorage;
namespace Keys = FrameWork::PreferenceKeys;

namespace
{
void Show(const Engine::Ref<Engine::SceneObject>& object, bool shown)
{
    if (object)
        object->SetActive(shown);
}

void Show(Engine::Component* component, bool shown)
{
    if (component)
        component->GetSceneObject()->SetActive(shown);
}

std::string Text(const auto& value)
{
    return FrameWork::StringFormat::Format("{0}", {value});
}
} // namespace

void GamePlayVoice::Fields(Engine::FieldVisitor& f)
{
    f.Field("_btnSound", _btnSound);
    f.Field("_btnSound1", _btnSound1);
    f.Field("_btnSound2", _btnSound2);
    f.Field("_btnSound3", _btnSound3);
    f.Field("_btnSound4", _btnSound4);
    f.Field("_btnMicPhone", _btnMicPhone);
    f.Field("_btnMicPhone1", _btnMicPhone1);
    f.Field("_btnMicPhone2", _btnMicPhone2);
    f.Field("_soundText", _soundText);
    f.Field("_phoneDown", _phoneDown);
    f.Field("_micPhoneDown", _micPhoneDown);
    f.Field("_soundpropmenu", _soundpropmenu);
    f.Field("_micPhonepropmenu", _micPhonepropmenu);
}

void RegisterVoiceComponents()
{
    Engine::ComponentRegistry::Register<GamePlayVoice>("GamePlayVoice");
}

void GamePlayVoice::Bind(const Engine::Ref<Engine::Button>& button, std::function<void()> action)
{
    if (button)
        _bindings.emplace_back(button, button->onClick.AddListener(std::move(action)));
}

void GamePlayVoice::OnCreated()
{
    Bind(_btnMicPhone1, [this] { OnMicrophoneOn(); });
    Bind(_btnMicPhone2, [this] { OnMicrophoneOff(); });
    Bind(_btnMicPhone, [this] { OnMicrophoneMenu(); });
    Bind(_btnSound1, [this] { OnChannel(SpeakerState::LobbyTeam); });
    Bind(_btnSound2, [this] { OnChannel(SpeakerState::World); });
    Bind(_btnSound3, [this] { OnVoicesOff(); });
    Bind(_btnSound4, [this] { OnChannel(SpeakerState::BattleGroup); });
    Bind(_btnSound, [this] { OnChannelMenu(); });
    SetButtonState();
}

void GamePlayVoice::OnActivated()
{
    GameVoiceManager::Register(this);
    SetButtonState();
    GameVoiceManager::RefreshConferenceInfo();
}

void GamePlayVoice::OnDeactivated()
{
    GameVoiceManager::UnRegister();
}

void GamePlayVoice::OnDestroyed()
{
    for (auto& [button, id] : _bindings)
        if (button)
            button->onClick.RemoveListener(id);
    _bindings.clear();
    if (GameVoiceManager::Panel() == this)
        GameVoiceManager::UnRegister();
}

void GamePlayVoice::OnApplicationPause(bool paused)
{
    GameVoiceManager::OnPauseStateChanged(paused);
}

Engine::Button* GamePlayVoice::ChannelButton(SpeakerState state) const
{
    switch (state)
    {
    case SpeakerState::LobbyTeam:
        return _btnSound1.Get();
    case SpeakerState::BattleGroup:
        return _btnSound4.Get();
    case SpeakerState::World:
        return _btnSound2.Get();
    case SpeakerState::Disable:
        return _btnSound3.Get();
    }
    return nullptr;
}

void GamePlayVoice::SetButtonState()
{
    const std::vector<SpeakerState>& list = GameVoiceManager::VoiceStateList();
    Framework::Log::Info("SetButtonState Count= " + std::to_string(list.size()));
    if (LocalStorage::GetInt(Keys::SpeakerState, 0) == 1)
        GameVoiceManager::CheckMicrophonePermission();
    else
        GameVoiceManager::SetSpeakerState(SpeakerState::Disable);
    const SpeakerState speaker = GameVoiceManager::GetSpeakerState();
    GameVoiceManager::SetMicroState(
        LocalStorage::GetInt(Keys::MicrophoneState, 1) == 1 ? speaker : SpeakerState::Disable);

    Show(_micPhoneDown, GameVoiceManager::GetMicroState() == SpeakerState::Disable);
    Show(_micPhonepropmenu, false);
    _micPhoneMenuType = false;

    if (speaker == SpeakerState::Disable)
    {
        Show(_phoneDown, true);
        Show(_soundText.Get(), false);
    }
    else
    {
        const char* key = speaker == SpeakerState::LobbyTeam ? "CHAT_CHANNEL_LNAME_Team"
                          : speaker == SpeakerState::World   ? "Online_Talk_ChannleBtn1"
                                                             : "Online_Talk_ChannleBtn2";
        if (_soundText)
            _soundText->SetText(FrameWork::Localization::LocalizeManager::GetLang(key));
        Show(_soundText.Get(), true);
        Show(_phoneDown, false);
    }
    Show(_soundpropmenu, false);
    _soundMenuType = false;
    for (Engine::Button* b : {_btnSound1.Get(), _btnSound2.Get(), _btnSound3.Get(), _btnSound4.Get()})
        Show(b, false);

    for (SpeakerState state : list)
    {
        Show(ChannelButton(state), true);
        Framework::Log::Info(std::string("SetButtonState item= ") + SpeakerStateName(state));
    }
    for (SpeakerState state : list)
    {
        if (state == SpeakerState::LobbyTeam && list.size() == 2)
        {
            Scene = 0;
            break;
        }
        Scene = 1;
    }
}

void GamePlayVoice::MicFollows()
{
    if (GameVoiceManager::GetMicroState() == SpeakerState::Disable)
        return;
    LocalStorage::SetInt(Keys::MicrophoneState, 1);
    GameVoiceManager::SetMicroState(GameVoiceManager::GetSpeakerState());
}

void GamePlayVoice::Finish()
{
    GameVoiceManager::RefreshConferenceInfo();
    SetButtonState();
}

void GamePlayVoice::OnChannel(SpeakerState state)
{
    GameVoiceManager::SetSpeakerState(state);
    MicFollows();
    LocalStorage::SetInt(Keys::SpeakerState, 1);
    SoundLogEvent(state == SpeakerState::LobbyTeam ? 2 : state == SpeakerState::World ? 1 : 3);
    Finish();
}

void GamePlayVoice::OnVoicesOff()
{
    GameVoiceManager::SetSpeakerState(SpeakerState::Disable);
    GameVoiceManager::SetMicroState(SpeakerState::Disable);
    LocalStorage::SetInt(Keys::SpeakerState, 0);
    LocalStorage::SetInt(Keys::MicrophoneState, 0);
    SoundLogEvent(0);
    SoundLogEvent(5);
    Finish();
}

void GamePlayVoice::OnMicrophoneOn()
{
    if (GameVoiceManager::GetSpeakerState() != SpeakerState::Disable)
    {
        if (GameVoiceManager::GetMicroState() == SpeakerState::Disable)
        {
            GameVoiceManager::SetMicroState(GameVoiceManager::GetSpeakerState());
            LocalStorage::SetInt(Keys::SpeakerState, 1);
            LocalStorage::SetInt(Keys::MicrophoneState, 1);
            SoundLogEvent(4);
        }
        Finish();
        return;
    }
    const std::vector<SpeakerState>& list = GameVoiceManager::VoiceStateList();
    if (list.empty())
    {
        // No conference set given yet: nothing to listen to.
        Framework::Log::Info("GamePlayVoice: microphone on before any conference is offered");
        return;
    }
    GameVoiceManager::SetSpeakerState(list.front());
    GameVoiceManager::SetMicroState(list.front());
    LocalStorage::SetInt(Keys::SpeakerState, 1);
    LocalStorage::SetInt(Keys::MicrophoneState, 1);
    SoundLogEvent(4);
    SoundLogEvent(2);
    Finish();
}

void GamePlayVoice::OnMicrophoneOff()
{
    GameVoiceManager::SetMicroState(SpeakerState::Disable);
    LocalStorage::SetInt(Keys::MicrophoneState, 0);
    SoundLogEvent(5);
    Finish();
}

void GamePlayVoice::OnChannelMenu()
{
    if (_soundMenuType)
    {
        Show(_soundpropmenu, false);
        _soundMenuType = false;
        return;
    }
    SetButtonState();
    Show(_soundpropmenu, true);
    _soundMenuType = true;
}

void GamePlayVoice::OnMicrophoneMenu()
{
    _micPhoneMenuType = !_micPhoneMenuType;
    Show(_micPhonepropmenu, _micPhoneMenuType);
}

void GamePlayVoice::SoundLogEvent(int onOff)
{
    std::string mode = "0", battle = "0", level = "0";
    if (Scene != 0)
    {
        if (std::optional<VoiceBattleFacts> facts = GameVoiceManager::BattleFacts())
        {
            mode = Text(std::string_view(facts->gameMode));
            battle = Text(facts->battleId);
            level = Text(facts->sceneId);
        }
    }
    FrameWork::Analytics::AnalyticsManager::Inst()
        .LogEvent(OnlineVoice)
        .AddParam("OnOff", Text(onOff))
        .AddParam("Scene", Text(Scene))
        .AddParam("GameMode", mode)
        .AddParam("BattleId", battle)
        .AddParam("LevelId", level)
        .Flush();
}

} // namespace Game
