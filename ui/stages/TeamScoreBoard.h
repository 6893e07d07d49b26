/*
 * Declares two components: a column, which holds one team's labels, renderers, animators, effects
 * and scores, and an adapter, which holds a list of such columns with the positions, gaps and
 * curve for moving them. The adapter's operations take one set of numbers for the teams as spans,
 * while the column's operations take a single rank, score or flag. Work that lasts longer than a
 * call is declared as private routines, with a tween and a routine handle kept as members. A
 * column tells that it has finished through two flags, which IsAniFinish joins.
 */
#pragma once
// The 3D results stage of a team competition: one column per team (TeamScoreSetting) in a row driven
// by TeamScoreAdapter. The lobby front end calls the operations in an order of its own; each is a
// self-contained step. What it hands in is checked: out-of-range ranks and heights and short arrays are
// refused with a warning.
#include "engine/animation/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Animator;
class CameraBrain;
class ClipAnimation;
class FieldVisitor;
class LabelBase;
class Material;
class Renderer;
class SceneObject;
class SpriteRenderer;
class VirtualCameraBase;
} // namespace Engine

namespace Wobbly
{

class TeamScoreSetting : public Engine::Component
{
public:
    // The platform, scoreboard and body name tables below have one entry for each of these ranks,
    // so a larger number here needs longer tables as well.
    static constexpr int32_t kRanks = 4;
    static constexpr float kMoveSeconds = 4.0f;

    // Engine::Ref handles are read through Get(), which can give null, so each needs a test before
    // use.
    Engine::Ref<Engine::LabelBase> RankNum, RankNumPlus, TeamScore, TeamAddScore, TeamName, TeamText;
    Engine::Ref<Engine::LabelBase> _team_Scoreboard00, _team_Scoreboard01;
    Engine::Ref<Engine::SpriteRenderer> TeamBg;
    Engine::Ref<Engine::Animator> InfoAniController, _team_Platform_Animator;
    Engine::Ref<Engine::ClipAnimation> team_Animation1, team_Animation2;
    Engine::Ref<Engine::SceneObject> Crown, AvatarName;
    std::vector<Engine::Ref<Engine::SceneObject>> TeamAvatarPoint;
    Engine::Ref<Engine::VirtualCameraBase> FinalVCam;
    Engine::Ref<Engine::Renderer> _team_Emission01, _team_Emission02, _team_Platform, _team_Body,
        _Bg_Platform;
    Engine::Color MyTeamColor = Engine::Color::White();
    Engine::Color OtherTeamColor = Engine::Color::White();
    // The length is set by data and not by kRanks, so an index that is a valid rank can still lie
    // past the end here.
    std::vector<Engine::Color> RankColors;
    Engine::Ref<Engine::SceneObject> _team_Effect1, _team_Effect2, _team_Effect3, _team_Effect4,
        _team_Effect5;

    // One half of the finish signal; both flags start false, so a new column counts as unfinished.
    bool _columnAniF = false;
    bool _addAniF = false;
    int32_t _addScore = 0;
    int32_t _beginScore = 0;
    int32_t _endScore = 0;

    // Five entries against four in the tables below: index 4 is valid here and out of range there,
    // so one index can't be used for all of them without a check. As const members the tables also
    // rule out assigning one column to another.
    const std::array<std::string, 5> _team_Emission01Group = {
        "Elimination_Team_Emission01_No1", "Elimination_Team_Emission01_No2",
        "Elimination_Team_Emission01_No3", "Elimination_Team_Emission01_No4",
        "Elimination_Team_Scoreboard_GB"};
    const std::array<std::string, 4> _team_PlatformGroup = {
        "Elimination_Team_Platform_No1", "Elimination_Team_Platform_No2", "Elimination_Team_Platform_No3",
        "Elimination_Team_Platform_No4"};
    const std::array<std::string, 4> _team_ScoreboardGroup = {
        "Elimination_Team_Scoreboard_No1", "Elimination_Team_Scoreboard_No2",
        "Elimination_Team_Scoreboard_No3", "Elimination_Team_Scoreboard_No4"};
    const std::array<std::string, 4> _team_BodyGroup = {
        "Elimination_Team_Body_No1", "Elimination_Team_Body_No2", "Elimination_Team_Body_No3",
        "Elimination_Team_Body_No4"};

    // Three digits: "00{0}" below 10, "0{0}" below 100.
    static std::string ScoreText(int32_t score);
    static const char* RankSuffix(int32_t rank);

    void SetScore(int32_t score);
    // Stores the number and nothing else; no label is touched here.
    void SetBeginScore(int32_t beginScore) { _beginScore = beginScore; }
    void SetTeamInfo(const std::string& teamName, bool isMine);
    void SetBeginScore1(int32_t beginScore, int32_t addScore);
    void ShowAddScore(int32_t addScore);
    // The callback is taken by value and handed on by value in StartAction, so it can outlive the
    // caller's own copy.
    void startActionNow(std::function<void()> callback);
    void SetRank(int32_t rank);
    void ShowRank(bool val);
    void ShowTeamNameARank(bool val);
    void RankIsAppear(bool val);
    void OnTeamMaterial(int32_t rank);
    void ShowMVP();
    void ShowCrown();
    void SetFinalCam();
    void ResetCam();
    void DoMoveColumn(int32_t rank, float target, float speed, float pause,
                      const Engine::AnimationCurve& curve);
    void DoMoveColumnEnd(int32_t rank, float target, float speed, float pause,
                         const Engine::AnimationCurve& curve);
    void move_Over(int32_t i);
    // Needs both parts: with _columnAniF true and _addAniF still false the column is not finished.
    bool IsAniFinish() const { return _columnAniF && _addAniF; }

    void OnCreated() override;
    void OnDestroyed() override;
    void Fields(Engine::FieldVisitor& f);

private:
    Engine::Routine BeginScoreRoutine(int32_t addScore);
    Engine::Routine TeamMaterialRoutine(int32_t rank);
    Engine::Routine PointCount(float pause);
    Engine::Routine StartAction(std::function<void()> callback);
    Engine::Routine MoveOver(int32_t i);
    // Takes the address as a string and not as a view, since a load that goes on after the call
    // must not depend on the caller's buffer.
    Engine::Routine LoadBanner(std::string address);
    // The curve is a pointer, unlike the references in the DoMoveColumn pair, so a move can be
    // requested without one.
    void MoveTo(float target, float seconds, const Engine::AnimationCurve* curve, bool reportEnd);
    void PlatformTrigger(std::string_view name);
    void PlatformBool(std::string_view name, bool value);
    void BannerTrigger(std::string_view name);
    static void Show(const Engine::Ref<Engine::SceneObject>& object, bool show);
    // The result tells whether color was given a value, which lets a caller handle an index that
    // RankColors doesn't cover.
    bool RankColor(size_t index, Engine::Color& color) const;
    Engine::Tween _move;
    // Kept as a member so that a later call can still reach a routine that was started earlier.
    Engine::RoutineHandle _count;
};

class TeamScoreAdapter : public Engine::Component
{
public:
    // This is 0.1 below TeamScoreSetting::kMoveSeconds (4.0 - 3.9), so check both when changing
    // either.
    static constexpr float kMoveOverDelay = 3.9f;

    std::vector<Engine::Ref<TeamScoreSetting>> TeamScoreSettings;
    Engine::Ref<Engine::CameraBrain> CamBrain;
    Engine::Ref<Engine::SceneObject> Environment, _effect_Firework;
    Engine::Ref<Engine::Animator> BgPlatformAnimator;
    // This and the next two lists are sized independently of each other and of TeamScoreSettings,
    // so test an index against the list it is used on.
    std::vector<float> RankPos;
    std::vector<float> BgDownPos;
    std::vector<float> RankPos1;
    float MoveSpeed = 0.0f;
    Engine::AnimationCurve MoveCurve;
    float AddAniGap = 0.0f, ShowRankGap = 0.0f, AddScoreGap = 0.0f, ShowMVPIconDelayTime = 0.0f,
          CutMVPDelayTime = 0.0f;

    int32_t _roundCount = 0;
    bool _anibegin = false;
    bool _bgAniCompleted = false;
    // Empty until someone assigns it, and calling an empty std::function throws, so test it first.
    std::function<void()> AniFinishCallback;

    // A span only views the caller's numbers; whatever is needed after the call returns has to be
    // copied.
    void SetTeamBeforeScores(std::span<const int32_t> BeforeScores);
    void SetTeamBarOffset(std::span<const int32_t> teamRank, int32_t roundCount);
    void DoTeamBarOffset(std::span<const int32_t> teamRank);
    float CuttingTime() const;
    // Refusals of the front end's input, for tests and logs.
    int32_t Refusals() const { return _refusals; }

    void OnCreated() override;
    void OnFrame() override;
    void Fields(Engine::FieldVisitor& f);

private:
    // The operation's name is passed in so that one shared check can say which call it belongs to.
    bool RanksFit(std::span<const int32_t> teamRank, const char* operation);
    int32_t _refusals = 0;
};

} // namespace Wobbly
