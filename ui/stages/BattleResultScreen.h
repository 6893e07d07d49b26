#pragma once
// The phone's results, standing in for the lobby front end's results screens: after each level
// ("RpcLevelOverClient") the level's result panel with the own place and the results stage of the
// battle's kind, after the battle ("RpcGameOverClient") the final standings and the final stage. The
// stages come from the results scenes, loaded beside the level (a relax battle's solo stage, an
// elimination battle's seats, a team battle's score columns) and gone with it when the next level
// loads; the two panels are interface templates kept across levels. A client or host makes it; the
// battle server never does. Main thread only.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "match/common/GameEventAdapter.h"
#include "ui/stages/BattleStandings.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Scene;
class SceneLoader;
} // namespace Engine

namespace Wobbly
{

class DisuseAdapter;
class IPlayer;
class ResultPanel;

class BattleResultScreen : public Engine::Component
{
public:
    static constexpr const char* kLevelPanel = "hud/LevelResultPanel";
    static constexpr const char* kStandingsPanel = "hud/GameOverStandings";
    static constexpr const char* kRelaxScene = "RelaxResults";
    static constexpr const char* kEliminationScene = "EliminationResults";
    static constexpr const char* kTeamScene = "TeamResults";
    // Between two seats leaving the elimination stage.
    static constexpr float kWeedOutGap = 0.3f;
    // The level's panel stays this long after the game over before the final standings take its place
    // (a battle's last level and its game over may come in the same frame).
    static constexpr float kStandingsDelay = 1.5f;

    static const char* SceneOf(ResultKind kind);

    BattleResultScreen();
    ~BattleResultScreen() override;

    void OnCreated() override;
    void OnDestroyed() override;

    // What the phone hears (the hub's events call them).
    void OnGameStart();
    void OnGoal(IPlayer* character);
    void OnFinish(bool isWin);
    void OnLevelOver(const std::string& result);
    // Starts the wait before the final standings.
    void OnGameOver();
    void ShowFinal();
    // The next level begins: the panels go.
    void HidePanels();

    // The last standings shown (the level's, then the final ones).
    const LevelStandings& Standings() const { return _standings; }
    ResultPanel* LevelPanel() const;
    ResultPanel* StandingsPanel() const;
    // The results scene now loaded, or null.
    Engine::Scene* StageScene() const;

private:
    ResultPanel* Panel(Engine::Ref<ResultPanel>& panel, const char* address);
    Engine::Scene* LoadStage(ResultKind kind);
    template <class T> T* StageComponent(ResultKind kind);
    void ShowLevelStage(const LevelStandings& standings);
    void ShowFinalStage(const LevelStandings& standings);
    void ShowSeats(const LevelStandings& standings);
    void ShowColumns(const LevelStandings& standings);
    Engine::Routine StandingsLater();
    static Engine::Routine SeatProcess(Engine::Ref<DisuseAdapter> stage, int32_t ownSeat,
                                       std::vector<int32_t> leaving);

    EventSubscriptions _hub;
    std::vector<StandingsInput::Character> _arrivals;
    int32_t _ownFinish = -1;
    int32_t _levels = 0;
    // Each team's total at the last level's end, by team id.
    std::map<int32_t, int32_t> _teamTotals;
    // Each participant's place at the last level's end, by uid.
    std::map<uint64_t, int32_t> _places;
    bool _haveStandings = false;
    LevelStandings _standings;
    Engine::Ref<ResultPanel> _levelPanel;
    Engine::Ref<ResultPanel> _standingsPanel;
    std::unique_ptr<Engine::SceneLoader> _loader;
};

} // namespace Wobbly
