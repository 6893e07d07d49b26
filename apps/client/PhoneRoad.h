// The client's phone road: the boot scene from the content folder (the start-up shell, its settings,
// the dialog and the loading screen), which checks the network and the version through the backend
// links and hands over to the built-in front end (Frontend.h); once the front end has loaded the battle
// scene, the battle client (HeadlessBattle) runs as on the direct road.
//
// Main thread only.
#pragma once

#include "apps/client/HeadlessBattle.h"

#include <memory>
#include <string>

namespace FrameWork
{
class GameStart;
}

namespace Wobbly
{

class PhoneRoad
{
public:
    static constexpr const char* kBootScene = "Boot";

    explicit PhoneRoad(HeadlessBattle::Options options, HeadlessBattle::Output output = {});
    ~PhoneRoad();
    PhoneRoad(const PhoneRoad&) = delete;
    PhoneRoad& operator=(const PhoneRoad&) = delete;

    // Registers the boot scene's components and the front end and loads the boot scene; false (logged)
    // when it does not load or has no shell.
    bool Start();
    // Once a frame, before the engine frame.
    void Frame();

    FrameWork::GameStart* Shell() const;
    // Null until the battle scene has loaded.
    HeadlessBattle* Battle() const { return _battle.get(); }
    // The shell's start error, or the battle scene's failure; empty while all goes well.
    std::string Error() const;

private:
    HeadlessBattle::Options _options;
    HeadlessBattle::Output _output;
    Engine::Ref<Engine::SceneObject> _shell;
    std::unique_ptr<HeadlessBattle> _battle;
    bool _battleSceneFailed = false;
};

} // namespace Wobbly
