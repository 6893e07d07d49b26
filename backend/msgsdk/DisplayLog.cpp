#include "backend/msgsdk/DisplayLog.h"

#include "engine/math/Color.h"
#include "engine/scene/SceneObject.h"

namespace QuilloMsgSDK
{
namespace
{
std::string& Sb()
{
    static std::string sb;
    return sb;
}
} // namespace

void DisplayLog::ShowMsg(const std::string& msg)
{
    Sb() += msg;
    Sb() += '\n';
}

const std::string& DisplayLog::Text()
{
    return Sb();
}

void DisplayLog::ClearForTests()
{
    Sb().clear();
}

void DisplayLog::OnCreated()
{
    _instance = this;
    _title.Ensure(*GetSceneObject(), "ChatLogTitle");
    _title.Place(10.0f, 10.0f, 100.0f, 90.0f);
    _text.Ensure(*GetSceneObject(), "ChatLogText");
    _text.Place(25.0f, 25.0f, 200.0f, 30.0f);
}

void DisplayLog::OnLateFrame()
{
    static const std::string title = Title;
    _title.Show(title, Engine::Color::White(), 30);
    _text.Show(Sb(), Engine::Color::White(), 50);
}

} // namespace QuilloMsgSDK
