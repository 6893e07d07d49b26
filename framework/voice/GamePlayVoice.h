#pragma once
// The battle screen's voice panel: a channel menu (team in the lobby, everyone, battle group, voices
// off) and a microphone menu, with the off indicators and the current channel's name. A choice is kept
// in the preferences "SPEAKER_STATE" and "MICROPHONE_STATE" and reported as analytics event
// "100.0.0.0.13702".
#include "framework/voice/GameVoiceManager.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace Game
{

class GamePlayVoice : public Engine::Component
{
public:
    static constexpr const char* OnlineVoice = "100.0.0.0.13702";

    Engine::Ref<Engine::Button> _btnSound;
    Engine::Ref<Engine::Button> _btnSound1; // LobbyTeam
    Engine::Ref<Engine::Button> _btnSound2; // World
    Engine::Ref<Engine::Button> _btnSound3; // voices off
    Engine::Ref<Engine::Button> _btnSound4; // BattleGroup
    Engine::Ref<Engine::Button> _btnMicPhone;
    Engine::Ref<Engine::Button> _btnMicPhone1; // on
    Engine::Ref<Engine::Button> _btnMicPhone2; // off
    Engine::Ref<Engine::Text> _soundText;
    Engine::Ref<Engine::SceneObject> _phoneDown;
    Engine::Ref<Engine::SceneObject> _micPhoneDown;
    Engine::Ref<Engine::SceneObject> _soundpropmenu;
    Engine::Ref<Engine::SceneObject> _micPhonepropmenu;
    bool _soundMenuType = false;
    bool _micPhoneMenuType = false;
    int Scene = 0;

    void SetButtonState();
    void Fields(Engine::FieldVisitor& f);

    // The choices, as the buttons make them.
    void OnChannel(SpeakerState state);
    void OnVoicesOff();
    void OnMicrophoneOn();
    void OnMicrophoneOff();
    void OnChannelMenu();
    void OnMicrophoneMenu();

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void OnApplicationPause(bool paused) override;

private:
    void MicFollows();
    void Finish();
    void SoundLogEvent(int onOff);
    Engine::Button* ChannelButton(SpeakerState state) const;
    void Bind(const Engine::Ref<Engine::Button>& button, std::function<void()> action);

    std::vector<std::pair<Engine::Ref<Engine::Button>, int>> _bindings;
};

// Makes the panel known to templates (content "templates/VoicePanel").
void RegisterVoiceComponents();

} // namespace Game
