/*
 * Turns the match events a phone receives into result panels and a results scene. During a level
 * the events fill _arrivals and _ownFinish; the level's end bundles them with the team totals and
 * places kept from the level before, gets standings back, and shows them on the level panel and on
 * the stage of that kind. It then saves the new totals and places for the next level, so results
 * have to be handled in level order. The game over waits a moment, then turns the last standings
 * into the final ones for the second panel and the final stage.
 */
#include "ui/stages/BattleResultScreen.h"

#include "engine/assets/SceneLoader.h"
#include "engine/loop/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "framework/loading/ResourceLoader.h"
#include "match/GameFlowController.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerWrapper.h"
#include "ui/stages/EliminationStages.h"
#include "ui/stages/ResultPanel.h"
#include "ui/stages/TeamScoreBoard.h"

#include <algorithm>

namespace Wobbly
{

// File-local, named so that no neighbour in a unity batch meets them.
namespace ResultScreenParts
{
// Takes a snapshot: an arrival keeps the z it had when it reached the goal, whatever the character
// does until the level ends. Without a roster record, uid and name stay at the struct's defaults.
StandingsInput::Character CharacterOf(const PlayerBase& character)
{
    StandingsInput::Character c;
    if (const std::shared_ptr<PlayerWrapper>& record = character.PlayerWrap())
    {
        c.uid = record->UID();
        c.name = record->NickName();
    }
    c.progress = character.GetTransform()->Position().z;
    return c;
}

// StageScene and LoadStage both walk this list. A new kind's scene has to be added here as well as
// in SceneOf, or it would be neither found nor unloaded.
const char* const kStageScenes[] = {BattleResultScreen::kRelaxScene, BattleResultScreen::kEliminationScene,
                                    BattleResultScreen::kTeamScene};

// Places 1 up to the count by score, highest first; none (0) when nobody has scored yet.
std::vector<int32_t> RanksBy(const std::vector<int32_t>& scores, int32_t highestRank)
{
    // Indexed like the scores, not by place: ranks[i] belongs to column i.
    std::vector<int32_t> ranks(scores.size(), 0);
    // Also true for an empty list, which therefore returns an empty result here.
    if (std::all_of(scores.begin(), scores.end(), [](int32_t s) { return s == 0; }))
        return ranks;
    // Indices are sorted instead of scores, so that each place can be written back to its own
    // column.
    std::vector<size_t> order(scores.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Scores {2, 5, 4} give the order {1, 2, 0} and so the ranks {3, 1, 2}. Being stable, the sort
    // gives equal scores separate places, the lower index first.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return scores[a] > scores[b]; });
    // Places past the highest rank share it: four columns with a highest rank of 2 get 1, 2, 2, 2.
    for (size_t place = 0; place < order.size(); ++place)
        ranks[order[place]] = std::min(static_cast<int32_t>(place) + 1, highestRank);
    return ranks;
}
} // namespace ResultScreenParts

// The relax scene is also the fallback, since a value that matches no case leaves the switch and
// reaches the last return.
const char* BattleResultScreen::SceneOf(ResultKind kind)
{
    switch (kind)
    {
    case ResultKind::Elimination:
        return kEliminationScene;
    case ResultKind::Team:
        return kTeamScene;
    case ResultKind::Relax:
        break;
    }
    return kRelaxScene;
}

// Defined here because the header only forward-declares SceneLoader, and the unique_ptr to it
// needs the full type to be destroyed.
BattleResultScreen::BattleResultScreen() = default;
BattleResultScreen::~BattleResultScreen() = default;

// Every handler captures a bare this, so none may outlive the component; OnDestroyed clears the
// hub for that reason.
void BattleResultScreen::OnCreated()
{
    _hub.Add(GameEventAdapter::OnClientGameStart, [this]() { OnGameStart(); });
    _hub.Add(GameEventAdapter::OnClientPlayerGoal, [this](IPlayer* character) { OnGoal(character); });
    _hub.Add(GameEventAdapter::OnClientPlayerFinish, [this](bool isWin, bool) { OnFinish(isWin); });
    _hub.Add(GameEventAdapter::OnClientLevelCompleted,
             [this](const std::string& result) { OnLevelOver(result); });
    _hub.Add(GameEventAdapter::OnClientGameOver, [this]() { OnGameOver(); });
    _hub.Add(GameEventAdapter::OnClientCameraAnimation, [this]() { HidePanels(); });
    _hub.Add(GameEventAdapter::OnAsyncSceneLoaded, [this]() { HidePanels(); });
}

// The hub goes first, so no event can reach a half-destroyed screen. The panels were marked to
// survive scene loads, so no level change removes them and they are destroyed by hand.
void BattleResultScreen::OnDestroyed()
{
    _hub.Clear();
    for (Engine::Ref<ResultPanel>* panel : {&_levelPanel, &_standingsPanel})
        if (ResultPanel* p = panel->Get())
            Engine::Object::Destroy(p->GetSceneObject());
}

// Resets only what belongs to one level. _levels, _teamTotals and _places stay, because the next
// result is measured against them.
void BattleResultScreen::OnGameStart()
{
    _arrivals.clear();
    _ownFinish = -1;
}

// The order of the calls is the arrival order that the standings use. A null pointer, or an
// IPlayer that is no PlayerBase, fails the cast and is left out.
void BattleResultScreen::OnGoal(IPlayer* character)
{
    if (const auto* c = dynamic_cast<const PlayerBase*>(character))
        _arrivals.push_back(ResultScreenParts::CharacterOf(*c));
}

// _ownFinish has three values: -1 not told yet, 0 out, 1 through. Once it is 0 or 1 it stays until
// OnGameStart sets it back to -1.
void BattleResultScreen::OnFinish(bool isWin)
{
    // The goal and the server's word may both tell it; the first counts.
    if (_ownFinish < 0)
        _ownFinish = isWin ? 1 : 0;
}

void BattleResultScreen::OnLevelOver(const std::string& result)
{
    StandingsInput input;
    input.result = result;
    // The screen counts levels itself, so the first result is level 1.
    input.level = ++_levels;
    input.arrivals = _arrivals;
    input.ownFinish = _ownFinish;
    // Totals and places are still those of the previous level here. They may be updated only after
    // StandingsOf has run, or every team would seem to have added nothing.
    input.teamTotals = _teamTotals;
    input.previousPlaces = _places;
    const GameFlowController* controller = GameFlowController::Instance();
    const PlayerBase* local = controller != nullptr ? controller->LocalPlayer() : nullptr;
    if (local != nullptr && local->PlayerWrap())
    {
        input.ownUid = local->PlayerWrap()->UID();
        input.ownTeam = local->PlayerWrap()->BattleTeamId();
    }
    // The participants: characters with a roster record (not a level's own stand-ins).
    for (const PlayerBase* character : Engine::Object::FindObjectsOfType<PlayerBase>())
        if (character->PlayerWrap())
            input.characters.push_back(ResultScreenParts::CharacterOf(*character));
    _standings = StandingsOf(input);
    _haveStandings = true;
    for (const StandingRow& row : _standings.rows)
    {
        // A negative team marks a row that is no team. A team with 4 before and 5 added is stored
        // as 9, which becomes its starting total in the next level.
        if (row.team >= 0)
            _teamTotals[row.team] = row.before + row.added;
        if (row.uid != 0)
            _places[row.uid] = row.rank;
    }
    // Asks the ref directly instead of calling Panel, which would create the panel only to hide
    // it.
    if (ResultPanel* standings = _standingsPanel.Get())
        standings->Hide();
    if (ResultPanel* panel = Panel(_levelPanel, kLevelPanel))
        panel->Show(_standings);
    ShowLevelStage(_standings);
}

void BattleResultScreen::OnGameOver()
{
    StartRoutine(StandingsLater());
}

// The standings are read after the wait, not before it, so a level result that arrives during the
// delay is still the one made final.
Engine::Routine BattleResultScreen::StandingsLater()
{
    co_await Engine::WaitForSeconds(kStandingsDelay);
    ShowFinal();
}

void BattleResultScreen::ShowFinal()
{
    // The battle can end before any level result came; an input with nothing but the level count
    // still gives the panel something to show.
    if (!_haveStandings)
    {
        StandingsInput input;
        input.level = _levels;
        _standings = StandingsOf(input);
    }
    _standings = FinalStandings(_standings);
    _haveStandings = true;
    if (ResultPanel* level = _levelPanel.Get())
        level->Hide();
    if (ResultPanel* panel = Panel(_standingsPanel, kStandingsPanel))
        panel->Show(_standings);
    ShowFinalStage(_standings);
}

// Hides the panels without destroying them, so Panel can hand out the same ones later. The stage
// scene is not touched.
void BattleResultScreen::HidePanels()
{
    for (Engine::Ref<ResultPanel>* panel : {&_levelPanel, &_standingsPanel})
        if (ResultPanel* p = panel->Get())
            p->Hide();
}

ResultPanel* BattleResultScreen::LevelPanel() const
{
    return _levelPanel.Get();
}

ResultPanel* BattleResultScreen::StandingsPanel() const
{
    return _standingsPanel.Get();
}

// Creates the panel on first use and remembers it in the caller's ref. Returns null if the
// template cannot be made or carries no ResultPanel, so callers have to check.
ResultPanel* BattleResultScreen::Panel(Engine::Ref<ResultPanel>& panel, const char* address)
{
    if (ResultPanel* made = panel.Get())
        return made;
    Engine::SceneObject* object = FrameWork::ResourceLoader::Instantiate(address);
    if (object == nullptr)
        return nullptr;
    // Without this the next level's load would take the panel away with the scene it was made in.
    Engine::Object::KeepAcrossLoads(object);
    panel = object->GetComponent<ResultPanel>();
    return panel.Get();
}

Engine::Scene* BattleResultScreen::StageScene() const
{
    const Engine::SceneRegistry& scenes = Engine::Runtime::Get().Scenes();
    for (const char* name : ResultScreenParts::kStageScenes)
        if (Engine::Scene* scene = scenes.GetSceneByName(name))
            return scene;
    return nullptr;
}

Engine::Scene* BattleResultScreen::LoadStage(ResultKind kind)
{
    Engine::SceneRegistry& scenes = Engine::Runtime::Get().Scenes();
    // Held as a std::string so that the comparison below is by text and not by pointer.
    const std::string name = SceneOf(kind);
    // One stage at a time: another kind's, left from before, goes first.
    for (const char* other : ResultScreenParts::kStageScenes)
        if (Engine::Scene* scene = scenes.GetSceneByName(other); scene != nullptr && name != other)
            scenes.UnloadScene(scene);
    // A stage of the same kind is reused. The final stage of an elimination battle can so appear
    // in the scene that already holds its seats.
    if (Engine::Scene* loaded = scenes.GetSceneByName(name))
        return loaded;
    if (_loader == nullptr)
        _loader = std::make_unique<Engine::SceneLoader>(FrameWork::ResourceLoader::Store());
    // Beside the level, which stays the active scene.
    return _loader->LoadScene(name, Engine::LoadSceneMode::Additive);
}

// Not a plain lookup: it loads the kind's scene if needed and unloads another kind's. Null means
// that the scene or the component is missing, and callers then skip the stage.
template <class T> T* BattleResultScreen::StageComponent(ResultKind kind)
{
    Engine::Scene* scene = LoadStage(kind);
    if (scene == nullptr)
        return nullptr;
    for (Engine::SceneObject* root : scene->GetRootObjects())
        if (T* found = root->GetComponentInChildren<T>(true))
            return found;
    return nullptr;
}

void BattleResultScreen::ShowLevelStage(const LevelStandings& standings)
{
    switch (standings.kind)
    {
    case ResultKind::Relax:
        if (auto* stage = StageComponent<EliminationAdapter>(ResultKind::Relax))
        {
            stage->ShowAloneStage(standings.outcome == ResultOutcome::Qualified);
            if (standings.outcome == ResultOutcome::Qualified)
                stage->ShowFireWork();
        }
        return;
    case ResultKind::Elimination:
        ShowSeats(standings);
        return;
    case ResultKind::Team:
        ShowColumns(standings);
        return;
    }
}

void BattleResultScreen::ShowFinalStage(const LevelStandings& standings)
{
    // The same component serves all kinds here, so the elimination and team scenes need an
    // EliminationAdapter beside their own one.
    auto* stage = StageComponent<EliminationAdapter>(standings.kind);
    if (stage == nullptr)
        return;
    if (standings.kind == ResultKind::Team)
    {
        // The winning team's column: the teams stand in id order.
        std::vector<int32_t> ids;
        // The rows come by place, the platforms by id. Rows with teams 1, 2, 0 sort to 0, 1, 2, so
        // winner 1 gets position 1. With ids 1 and 3 only, winner 3 would also get 1: the position
        // counts, not the id.
        for (const StandingRow& row : standings.rows)
            ids.push_back(row.team);
        std::sort(ids.begin(), ids.end());
        const int32_t winner = standings.rows.empty() ? -1 : standings.rows.front().team;
        const auto at = std::find(ids.begin(), ids.end(), winner);
        stage->ShowTeamStage(at != ids.end() ? static_cast<int32_t>(at - ids.begin()) : -1);
        // Runs for any team final, whether or not the own team won; the solo stage below has
        // fireworks only for a win.
        stage->ShowFireWork();
        return;
    }
    const bool won = standings.outcome == ResultOutcome::Winner;
    stage->ShowAloneStage(won);
    if (won)
        stage->ShowFireWork();
}

// The players of the level on the seats (the own one always among them), those out in this level
// leaving one after another.
void BattleResultScreen::ShowSeats(const LevelStandings& standings)
{
    auto* stage = StageComponent<DisuseAdapter>(ResultKind::Elimination);
    Engine::SceneObject* seatsRoot = stage != nullptr ? stage->RolePoint.Get() : nullptr;
    if (seatsRoot == nullptr)
        return;
    // State 0 is still in and state 1 went out in this level; those out earlier get no seat. The
    // pointers lead into standings.rows and are used only within this call.
    std::vector<const StandingRow*> seated;
    for (const StandingRow& row : standings.rows)
        if (row.state == 0 || row.state == 1)
            seated.push_back(&row);
    const size_t seats = static_cast<size_t>(seatsRoot->GetTransform()->ChildCount());
    if (seated.size() > seats && seats > 0)
    {
        // With 6 seats and the own row at index 8, the own row replaces the one at index 5 before
        // the list is cut to 6. The check for seats above 0 keeps seats - 1 from wrapping around.
        const auto own =
            std::find_if(seated.begin(), seated.end(), [](const StandingRow* r) { return r->own; });
        if (own != seated.end() && static_cast<size_t>(own - seated.begin()) >= seats)
            seated[seats - 1] = *own;
        seated.resize(seats);
    }
    int32_t ownSeat = -1;
    std::vector<int32_t> leaving;
    for (size_t i = 0; i < seats; ++i)
    {
        Engine::SceneObject* seat = stage->GetRoleRoot(static_cast<int32_t>(i));
        if (seat == nullptr)
            continue;
        // Switches seats on as well as off, so a stage that is used again starts with the right
        // ones visible.
        seat->SetActive(i < seated.size());
        if (i >= seated.size())
            continue;
        if (Engine::Transform* plate = seat->GetTransform()->Find("Name"))
            if (auto* text = plate->GetSceneObject()->GetComponent<Engine::LabelBase>())
                text->SetText(Engine::TextMarkup::Escape(seated[i]->name));
        if (seated[i]->own)
            ownSeat = static_cast<int32_t>(i);
        if (seated[i]->state == 1)
            leaving.push_back(static_cast<int32_t>(i));
    }
    // The routine gets a ref and seat numbers by value, never row pointers, because both the stage
    // and _standings may change while it waits.
    stage->StartProcess(SeatProcess(Engine::Ref<DisuseAdapter>(stage), ownSeat, std::move(leaving)));
}

Engine::Routine BattleResultScreen::SeatProcess(Engine::Ref<DisuseAdapter> stage, int32_t ownSeat,
                                                std::vector<int32_t> leaving)
{
    // The stage can be unloaded during any wait, so the ref is asked again after each one instead
    // of keeping this pointer.
    DisuseAdapter* first = stage.Get();
    if (first == nullptr)
        co_return;
    // Both times are read before the first wait, while the stage is known to exist.
    const float ownTime = first->ShowOwnTime;
    const float weedOutDelay = first->delay2WeedOut;
    if (ownSeat >= 0)
        first->ShowPlayer(ownSeat);
    else
        first->ShowAllPlayer();
    co_await Engine::WaitForSeconds(ownTime);
    if (DisuseAdapter* s = stage.Get())
        s->ShowAllPlayer();
    co_await Engine::WaitForSeconds(weedOutDelay);
    // With leaving {2, 3}, seat 2 goes once both waits are over and seat 3 goes 0.3 s later.
    for (const int32_t seat : leaving)
    {
        DisuseAdapter* s = stage.Get();
        if (s == nullptr)
            co_return;
        s->WeedOut(seat);
        co_await Engine::WaitForSeconds(kWeedOutGap);
    }
}

// The teams' columns in id order: their totals before the level, the level's points counted on, and
// each column raised to its new place.
void BattleResultScreen::ShowColumns(const LevelStandings& standings)
{
    auto* board = StageComponent<TeamScoreAdapter>(ResultKind::Team);
    if (board == nullptr)
        return;
    std::vector<const StandingRow*> teams;
    for (const StandingRow& row : standings.rows)
        teams.push_back(&row);
    // The rows come by place, but a team has to keep its column from level to level, so they are
    // put in id order.
    std::sort(teams.begin(), teams.end(),
              [](const StandingRow* a, const StandingRow* b) { return a->team < b->team; });
    // The columns of the teams that play: the others are hidden and left out of the board's count.
    std::vector<Engine::Ref<TeamScoreSetting>>& all = board->TeamScoreSettings;
    teams.resize(std::min(teams.size(), all.size()));
    for (size_t i = teams.size(); i < all.size(); ++i)
        if (TeamScoreSetting* unused = all[i].Get())
            unused->GetSceneObject()->SetActive(false);
    // From here on teams, columns, before and after share one index.
    all.resize(teams.size());
    const size_t columns = all.size();
    std::vector<int32_t> before(columns, 0);
    std::vector<int32_t> after(columns, 0);
    for (size_t i = 0; i < teams.size(); ++i)
    {
        before[i] = teams[i]->before;
        after[i] = teams[i]->before + teams[i]->added;
    }
    // Five entries in RankPos make 4 the highest rank. With an empty list it is 0, and RanksBy
    // then gives every column 0.
    const int32_t highest = board->RankPos.empty() ? 0 : static_cast<int32_t>(board->RankPos.size()) - 1;
    const std::vector<int32_t> ranksBefore = ResultScreenParts::RanksBy(before, highest);
    const std::vector<int32_t> ranksAfter = ResultScreenParts::RanksBy(after, highest);
    board->SetTeamBeforeScores(before);
    std::vector<Engine::Ref<TeamScoreSetting>> shown;
    for (size_t i = 0; i < columns; ++i)
    {
        TeamScoreSetting* column = board->TeamScoreSettings[i].Get();
        if (column == nullptr)
            continue;
        column->GetSceneObject()->SetActive(true);
        column->SetTeamInfo(Engine::TextMarkup::Escape(teams[i]->name), teams[i]->own);
        column->SetBeginScore1(teams[i]->before, teams[i]->added);
        column->ShowAddScore(teams[i]->added);
        shown.emplace_back(column);
    }
    board->SetTeamBarOffset(ranksBefore, standings.level);
    // Once every column has moved and counted: the places.
    board->AniFinishCallback = [shown, ranksAfter]()
    {
        // Runs long after ShowColumns has returned, so it holds copies and asks each column's ref
        // again. Rank 0 means that nobody has scored, and no place is shown then.
        for (size_t i = 0; i < shown.size() && i < ranksAfter.size(); ++i)
            if (TeamScoreSetting* column = shown[i].Get(); column != nullptr && ranksAfter[i] > 0)
            {
                column->SetRank(ranksAfter[i]);
                column->ShowRank(true);
            }
    };
    // Started last, so that the finish callback is already set when the movement ends.
    board->DoTeamBarOffset(ranksAfter);
}

} // namespace Wobbly
