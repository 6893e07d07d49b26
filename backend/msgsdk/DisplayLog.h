#pragma once
// An on-screen panel of chat log lines: the title "ChatLog" and the collected text, each a label on a
// screen-overlay canvas at its rectangle (pixels from the screen's top left). Main thread only.
#include "engine/scene/Component.h"
#include "framework/startup/OverlayLabel.h"

#include <string>

namespace QuilloMsgSDK
{

class DisplayLog final : public Engine::Component
{
public:
    static constexpr const char* Title = "ChatLog";

    // Appends the line and a line break.
    static void ShowMsg(const std::string& msg);
    static const std::string& Text();
    static void ClearForTests();

    DisplayLog* Instance() const { return _instance; }
    Engine::Text* TitleLabel() const { return _title.Label(); }
    Engine::Text* TextLabel() const { return _text.Label(); }

    void OnCreated() override;
    void OnLateFrame() override;

private:
    DisplayLog* _instance = nullptr;
    FrameWork::OverlayLabel _title;
    FrameWork::OverlayLabel _text;
};

} // namespace QuilloMsgSDK
