/*
 * Runs the team result columns: the adapter checks a list of ranks, places or moves the columns by
 * it and reports once when they have all finished. SetTeamBarOffset puts columns at their heights
 * at once and stores the round that DoTeamBarOffset later uses for the background. DoTeamBarOffset
 * starts a height tween and a point count in each column; these set _columnAniF and _addAniF, and
 * OnFrame polls the columns until the callback can run. Materials and banners load inside
 * routines, so their effects appear some time after the call that asked for them.
 */
#include "ui/stages/TeamScoreBoard.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipAnimation.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCameraBase.h"
#include "engine/math/Mathf.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/rendering/Sprite.h"
#include "engine/rendering/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "framework/log/Log.h"
#include "ui/camera/CameraStacking.h"
#include "ui/stages/StageLoads.h"

#include <string>

namespace Wobbly
{

namespace
{
void SetText(const Engine::Ref<Engine::LabelBase>& label, std::string_view text)
{
    if (Engine::LabelBase* l = label.Get())
        l->SetText(text);
}

void SetColor(const Engine::Ref<Engine::LabelBase>& label, Engine::Color color)
{
    if (Engine::LabelBase* l = label.Get())
        l->SetColor(color);
}

// Gives the renderer its own copy, so a later change to that material does not reach the loaded
// asset or other renderers. The material must not be null; callers get here only after the await
// macro has checked it.
void Apply(const Engine::Ref<Engine::Renderer>& renderer,
           const std::shared_ptr<const Engine::Material>& material)
{
    if (Engine::Renderer* r = renderer.Get())
        r->SetSharedMaterial(std::make_shared<Engine::Material>(*material));
}

// Waits for a material; null when it could not be loaded.
#define CORVID_AWAIT_MATERIAL(var, address)                                                                  \
    auto var = StageLoads::Material(address);                                                                \
    co_await Engine::WaitUntil(&StageLoads::Load<Engine::Material>::IsDone, var);                            \
    if (!var->asset)                                                                                         \
    {                                                                                                        \
        Framework::Log::Warn("TeamScoreSetting: no material " + std::string(address) + "; the step ends");   \
        co_return;                                                                                           \
    }
} // namespace

// Pads to three digits: 7 gives "007", 42 gives "042", and 100 or more is written as it is.
std::string TeamScoreSetting::ScoreText(int32_t score)
{
    if (score < 10)
        return "00" + std::to_string(score);
    if (score < 100)
        return "0" + std::to_string(score);
    return std::to_string(score);
}

// Covers the ranks that SetRank lets through; it is not a general rule for larger numbers such as
// 21.
const char* TeamScoreSetting::RankSuffix(int32_t rank)
{
    switch (rank)
    {
    case 1:
        return "st";
    case 2:
        return "nd";
    case 3:
        return "rd";
    default:
        return "th";
    }
}

void TeamScoreSetting::Show(const Engine::Ref<Engine::SceneObject>& object, bool show)
{
    if (Engine::SceneObject* o = object.Get())
        o->SetActive(show);
}

// Trigger and state names have to match the animator's own exactly, unusual spellings included, so
// change them on both sides or not at all.
void TeamScoreSetting::PlatformTrigger(std::string_view name)
{
    if (Engine::Animator* a = _team_Platform_Animator.Get())
        a->SetTrigger(name);
}

void TeamScoreSetting::PlatformBool(std::string_view name, bool value)
{
    if (Engine::Animator* a = _team_Platform_Animator.Get())
        a->SetBool(name, value);
}

void TeamScoreSetting::BannerTrigger(std::string_view name)
{
    if (Engine::Animator* a = InfoAniController.Get())
        a->SetTrigger(name);
}

// The index counts from 0, so rank 1 uses entry 0. On a missing entry color is left untouched and
// false is returned, and callers then keep the label's present colour.
bool TeamScoreSetting::RankColor(size_t index, Engine::Color& color) const
{
    if (index >= RankColors.size())
    {
        Framework::Log::Warn("TeamScoreSetting: no rank colour " + std::to_string(index));
        return false;
    }
    color = RankColors[index];
    return true;
}

void TeamScoreSetting::OnCreated()
{
    PlatformTrigger("Team_Platform_idel");
    Show(_team_Effect3, true);
    // The added score is hidden by disabling the label, not its object; ShowAddScore enables it
    // again and PointCount disables it when the count ends.
    if (Engine::LabelBase* add = TeamAddScore.Get())
        add->SetEnabled(false);
    if (Engine::SpriteRenderer* bg = TeamBg.Get())
        bg->GetSceneObject()->SetActive(true);
    if (Engine::LabelBase* name = TeamName.Get())
        name->GetSceneObject()->SetActive(true);
    // Hides both rank labels without firing the banner's RankShow trigger, which ShowRank sends
    // only for true.
    ShowRank(false);
    Show(AvatarName, false);
    Show(Crown, false);
    Show(_team_Effect4, false);
    Show(_team_Effect5, false);
}

void TeamScoreSetting::OnDestroyed()
{
    // Ends the height tween together with the column it moves.
    _move.Kill();
}

void TeamScoreSetting::SetScore(int32_t score)
{
    SetText(_team_Scoreboard01, ScoreText(score));
}

// The address is taken by value because the routine goes on after the caller's string may be gone.
Engine::Routine TeamScoreSetting::LoadBanner(std::string address)
{
    auto load = StageLoads::Sprite(address);
    co_await Engine::WaitUntil(&StageLoads::Load<Engine::Sprite>::IsDone, load);
    // A banner that does not load keeps the previous one.
    if (load->asset)
        if (Engine::SpriteRenderer* bg = TeamBg.Get())
            bg->sprite = load->asset;
}

// Name and colours change at once, while the banner follows when its sprite has loaded.
void TeamScoreSetting::SetTeamInfo(const std::string& teamName, bool isMine)
{
    SetText(TeamName, teamName);
    Framework::Log::Info(isMine ? "SetTeamInfo" : "SetTeamInfo  is false");
    const Engine::Color color = isMine ? MyTeamColor : OtherTeamColor;
    SetColor(TeamText, color);
    SetColor(TeamName, color);
    StartRoutine(LoadBanner(isMine ? "bgbannerredname" : "bgbannerredname002"));
}

void TeamScoreSetting::SetBeginScore1(int32_t beginScore, int32_t addScore)
{
    Show(_team_Effect5, true);
    // With 10 and 5 the total is 15. It is only stored here; TeamMaterialRoutine shows it later,
    // so this call has to come before OnTeamMaterial for the total to appear.
    _endScore = beginScore + addScore;
    _beginScore = beginScore;
    SetText(TeamScore, std::to_string(beginScore));
    StartRoutine(BeginScoreRoutine(addScore));
}

// The gain is written after the material has arrived, so a failed load leaves the scoreboard text
// as it was.
Engine::Routine TeamScoreSetting::BeginScoreRoutine(int32_t addScore)
{
    CORVID_AWAIT_MATERIAL(platform, "Elimination_Team_Emission01_No1")
    Apply(_Bg_Platform, platform->asset);
    SetText(_team_Scoreboard01, "+" + std::to_string(addScore));
    Engine::Color color;
    // Entry 4 lies after the colours of ranks 1 to 4 and serves the "+n" text, so RankColors needs
    // five entries for it.
    if (RankColor(4, color))
        SetColor(_team_Scoreboard01, color);
}

void TeamScoreSetting::ShowAddScore(int32_t addScore)
{
    if (Engine::LabelBase* add = TeamAddScore.Get())
    {
        add->SetEnabled(true);
        add->SetText("+" + std::to_string(addScore));
    }
    // PointCount reads this value as it counts, so ShowAddScore has to be called before
    // DoMoveColumn.
    _addScore = addScore;
    BannerTrigger("ScoreAdd");
}

void TeamScoreSetting::startActionNow(std::function<void()> callback)
{
    Show(_team_Effect3, true);
    StartRoutine(StartAction(std::move(callback)));
}

// Runs for about two seconds: one second of waiting, the start animation, another second, then the
// callback. The callback is held by value in the routine and may be empty.
Engine::Routine TeamScoreSetting::StartAction(std::function<void()> callback)
{
    co_await Engine::WaitForSeconds(1.0f);
    Show(_team_Effect3, false);
    Show(_team_Effect2, true);
    if (Engine::Animator* a = _team_Platform_Animator.Get())
        a->Play("Team_Platform_start");
    co_await Engine::WaitForSeconds(1.0f);
    if (callback)
        callback();
}

// Moves the column from its present height to target. A null or empty curve gives an even
// movement, and only a call with reportEnd sets _columnAniF at the end.
void TeamScoreSetting::MoveTo(float target, float seconds, const Engine::AnimationCurve* curve,
                              bool reportEnd)
{
    // A move still running would write the same height as the new one, so it is ended first.
    _move.Kill();
    Engine::Transform* t = GetTransform();
    const float from = t->Position().y;
    // The tween's callbacks can run after the column is gone, so they hold a Ref and test it
    // instead of using this. The curve is copied for the same reason: the caller's may not live as
    // long as the tween.
    Engine::Ref<TeamScoreSetting> self(this);
    const Engine::AnimationCurve shape = curve != nullptr ? *curve : Engine::AnimationCurve();
    // The tween runs a progress 0..1; the curve shapes it into the height.
    _move = Engine::Tweens::To([] { return 0.0f; },
                               [self, from, target, shape](float p)
                               {
                                   if (TeamScoreSetting* me = self.Get())
                                   {
                                       const float eased = shape.Length() > 0 ? shape.Evaluate(p) : p;
                                       // The position is read again on each step, so only the
                                       // height is overwritten and changes to x and z by others
                                       // survive.
                                       Engine::Vector3 pos = me->GetTransform()->Position();
                                       // Unclamped, so that a curve may overshoot: from 0 to 3, an
                                       // eased value of 1.1 gives 3.3.
                                       pos.y = Engine::Mathf::LerpUnclamped(from, target, eased);
                                       me->GetTransform()->SetPosition(pos);
                                   }
                               },
                               1.0f, seconds);
    // Progress has to be linear, or the tween's own easing would be added on top of the curve.
    _move.SetEase(Engine::Ease::Linear);
    if (reportEnd)
        _move.OnComplete(
            [self]
            {
                if (TeamScoreSetting* me = self.Get())
                    me->_columnAniF = true;
            });
}

// The rank and speed arguments are not used. The move takes kMoveSeconds whatever the distance, so
// columns started together also arrive together.
void TeamScoreSetting::DoMoveColumn(int32_t, float target, float, float pause,
                                    const Engine::AnimationCurve& curve)
{
    PlatformBool("Team_Platform_keep", true);
    Show(_team_Effect1, true);
    // Both flags are cleared before anything starts. PointCount sets _addAniF within StartRoutine
    // when there are no points, and clearing it afterwards would leave the column unfinished for
    // good.
    _columnAniF = false;
    _addAniF = false;
    MoveTo(target, kMoveSeconds, &curve, true);
    // Stops an earlier count, which would otherwise write to the same labels as the new one.
    _count.Stop();
    _count = StartRoutine(PointCount(pause));
}

void TeamScoreSetting::DoMoveColumnEnd(int32_t, float target, float speed, float,
                                       const Engine::AnimationCurve&)
{
    // Written as a negation so that a NaN speed is refused along with zero and negative ones,
    // before the division below.
    if (!(speed > 0.0f))
        return;
    // Here the time follows from distance and speed: from height 3 to -2 at speed 2.5 takes 2
    // seconds. The end is not reported, so this move does not set _columnAniF.
    MoveTo(target, std::fabs(GetTransform()->Position().y - target) / speed, nullptr, false);
}

// Shows the points still to be added: with _addScore 3 the texts are "+2", "+1" and "+0", one
// pause apart. The last pause passes before the count is marked as done, so 3 points at 0.3 s take
// about 0.9 s.
Engine::Routine TeamScoreSetting::PointCount(float pause)
{
    for (int32_t i = 1; i <= _addScore; ++i)
    {
        const std::string text = "+" + std::to_string(_addScore - i);
        SetText(_team_Scoreboard01, text);
        SetText(TeamAddScore, text);
        BannerTrigger("ScoreRefresh");
        co_await Engine::WaitForSeconds(pause);
    }
    if (Engine::LabelBase* add = TeamAddScore.Get())
        add->SetEnabled(false);
    _addAniF = true;
}

// Switches the platform from its moving look to its end animation and leaves the return to idle to
// MoveOver.
void TeamScoreSetting::move_Over(int32_t i)
{
    PlatformBool("Team_Platform_keep", false);
    PlatformBool("Team_Platform_end", true);
    if (Engine::Animator* a = _team_Platform_Animator.Get())
        a->Play("Team_Platform_end");
    Show(_team_Effect2, false);
    Show(_team_Effect1, false);
    Show(_team_Effect3, true);
    StartRoutine(MoveOver(i));
}

Engine::Routine TeamScoreSetting::MoveOver(int32_t i)
{
    co_await Engine::WaitForSeconds(0.2f);
    PlatformBool("Team_Platform_end", false);
    // The columns return to idle one after another: index 0 after about 0.2 s, index 3 after 0.2 +
    // 3 x 0.2 = 0.8 s.
    co_await Engine::WaitForSeconds(static_cast<float>(i) * 0.2f);
    PlatformTrigger("Team_Platform_idel");
}

void TeamScoreSetting::OnTeamMaterial(int32_t rank)
{
    // The rank becomes an index into the address groups, so a value outside 1 to kRanks must not
    // reach the routine.
    if (rank < 1 || rank > kRanks)
    {
        Framework::Log::Warn("TeamScoreSetting: rank " + std::to_string(rank) + " has no materials; ignored");
        return;
    }
    StartRoutine(TeamMaterialRoutine(rank));
}

// Loads one material after another and applies each as it arrives. A failed load ends the routine
// there: earlier materials stay, while later ones, the total, the rank digit and the trigger are
// left out.
Engine::Routine TeamScoreSetting::TeamMaterialRoutine(int32_t rank)
{
    const size_t index = static_cast<size_t>(rank - 1);
    CORVID_AWAIT_MATERIAL(board, "Elimination_Team_Scoreboard_GB")
    Apply(_Bg_Platform, board->asset);
    CORVID_AWAIT_MATERIAL(emission, _team_Emission01Group[index])
    Apply(_team_Emission01, emission->asset);
    Apply(_team_Emission02, emission->asset);
    CORVID_AWAIT_MATERIAL(platform, _team_PlatformGroup[index])
    Apply(_team_Platform, platform->asset);
    Engine::Color color;
    if (RankColor(index, color))
    {
        SetColor(_team_Scoreboard00, color);
        SetColor(_team_Scoreboard01, color);
    }
    Framework::Log::Info("_endScore  +" + std::to_string(_endScore));
    CORVID_AWAIT_MATERIAL(body, _team_BodyGroup[index])
    Apply(_team_Body, body->asset);
    // A total of zero or less leaves the scoreboard text alone.
    if (_endScore > 0)
        SetScore(_endScore);
    // The digit and the trigger wait for all four materials, so the platform animates with its
    // finished look.
    SetText(_team_Scoreboard00, std::to_string(rank));
    PlatformTrigger(rank == 1 ? "ShowSpecil" : "ShowNormal");
}

void TeamScoreSetting::SetRank(int32_t rank)
{
    // Anything below 2 counts as first place, so 0 shows "1" and "st". Ranks past the last are
    // refused before a label is touched.
    if (rank < 2)
        rank = 1;
    if (rank > kRanks)
    {
        Framework::Log::Warn("TeamScoreSetting: rank " + std::to_string(rank) + " is past the last; ignored");
        return;
    }
    SetText(RankNum, std::to_string(rank));
    Engine::Color color;
    if (RankColor(static_cast<size_t>(rank - 1), color))
    {
        SetColor(RankNum, color);
        SetColor(RankNumPlus, color);
    }
    Show(_team_Effect4, true);
    if (Engine::ClipAnimation* a = team_Animation1.Get())
        a->Play("TeamRankEF");
    SetText(_team_Scoreboard00, std::to_string(rank));
    SetText(RankNumPlus, RankSuffix(rank));
}

void TeamScoreSetting::ShowRank(bool val)
{
    // Switches the label objects, not the texts, so SetRank can prepare the rank while it is still
    // hidden.
    for (const auto* label : {&RankNum, &RankNumPlus})
        if (Engine::LabelBase* l = label->Get())
            l->GetSceneObject()->SetActive(val);
    if (val)
        BannerTrigger("RankShow");
}

void TeamScoreSetting::ShowTeamNameARank(bool val)
{
    if (Engine::SpriteRenderer* bg = TeamBg.Get())
    {
        bg->GetSceneObject()->SetActive(val);
        // The sprite renderer is switched along with its object, so after a call with false,
        // activating the object alone does not bring the banner back.
        bg->SetEnabled(val);
    }
    if (Engine::LabelBase* name = TeamName.Get())
        name->GetSceneObject()->SetActive(val);
    ShowRank(val);
}

// Leaves the team name and rank labels as they are; it switches the banner sprite's object and
// fires the matching trigger.
void TeamScoreSetting::RankIsAppear(bool val)
{
    if (Engine::SpriteRenderer* bg = TeamBg.Get())
        bg->GetSceneObject()->SetActive(val);
    BannerTrigger(val ? "Appear" : "Disappear");
}

void TeamScoreSetting::ShowMVP()
{
    BannerTrigger("ShowMVP");
}

void TeamScoreSetting::ShowCrown()
{
    Show(Crown, true);
}

// Raises the column's camera to priority 12. ResetCam sets it to -1, not to the priority it had
// before.
void TeamScoreSetting::SetFinalCam()
{
    if (Engine::VirtualCameraBase* camera = FinalVCam.Get())
        camera->SetPriority(12);
}

void TeamScoreSetting::ResetCam()
{
    if (Engine::VirtualCameraBase* camera = FinalVCam.Get())
        camera->SetPriority(-1);
}

// Passes the authored references and colours under fixed names, so renaming a string breaks its
// match with stored data. The running state, such as _addScore and the finish flags, and the three
// material address groups are not passed.
void TeamScoreSetting::Fields(Engine::FieldVisitor& f)
{
    f.Field("RankNum", RankNum);
    f.Field("RankNumPlus", RankNumPlus);
    f.Field("TeamScore", TeamScore);
    f.Field("TeamAddScore", TeamAddScore);
    f.Field("TeamName", TeamName);
    f.Field("TeamText", TeamText);
    f.Field("_team_Scoreboard00", _team_Scoreboard00);
    f.Field("_team_Scoreboard01", _team_Scoreboard01);
    f.Field("TeamBg", TeamBg);
    f.Field("InfoAniController", InfoAniController);
    f.Field("_team_Platform_Animator", _team_Platform_Animator);
    f.Field("team_Animation1", team_Animation1);
    f.Field("team_Animation2", team_Animation2);
    f.Field("Crown", Crown);
    f.Field("AvatarName", AvatarName);
    f.Field("TeamAvatarPoint", TeamAvatarPoint);
    f.Field("FinalVCam", FinalVCam);
    f.Field("_team_Emission01", _team_Emission01);
    f.Field("_team_Emission02", _team_Emission02);
    f.Field("_team_Platform", _team_Platform);
    f.Field("_team_Body", _team_Body);
    f.Field("_Bg_Platform", _Bg_Platform);
    f.Field("MyTeamColor", MyTeamColor);
    f.Field("OtherTeamColor", OtherTeamColor);
    f.Field("RankColors", RankColors);
    f.Field("_team_Effect1", _team_Effect1);
    f.Field("_team_Effect2", _team_Effect2);
    f.Field("_team_Effect3", _team_Effect3);
    f.Field("_team_Effect4", _team_Effect4);
    f.Field("_team_Effect5", _team_Effect5);
}

// ---------------- the row ----------------

void TeamScoreAdapter::OnCreated()
{
    _bgAniCompleted = false;
    // Without a stacking manager CamBrain is not set here, and CuttingTime then has no brain to
    // ask.
    if (FrameWork::CameraStackingManager* stack = FrameWork::CameraStackingManager::Instance())
        CamBrain = stack->BaseCameraBrain;
}

// Checks the whole list before a caller moves any column, so a bad rank cannot leave the row half
// changed. Extra ranks at the end are ignored. With five heights ranks 0 to 4 pass, and a refused
// call adds one to _refusals.
bool TeamScoreAdapter::RanksFit(std::span<const int32_t> teamRank, const char* operation)
{
    if (teamRank.size() < TeamScoreSettings.size())
    {
        ++_refusals;
        Framework::Log::Warn(std::string("TeamScoreAdapter: ") + operation + " has " +
                             std::to_string(teamRank.size()) + " ranks for " +
                             std::to_string(TeamScoreSettings.size()) + " columns; ignored");
        return false;
    }
    for (size_t i = 0; i < TeamScoreSettings.size(); ++i)
        if (teamRank[i] < 0 || static_cast<size_t>(teamRank[i]) >= RankPos.size())
        {
            ++_refusals;
            Framework::Log::Warn(std::string("TeamScoreAdapter: ") + operation + " rank " +
                                 std::to_string(teamRank[i]) + " has no height; ignored");
            return false;
        }
    return true;
}

void TeamScoreAdapter::SetTeamBeforeScores(std::span<const int32_t> BeforeScores)
{
    // An empty list is ignored without a warning or a refusal, unlike a list that is merely too
    // short.
    if (BeforeScores.empty())
        return;
    if (BeforeScores.size() < TeamScoreSettings.size())
    {
        ++_refusals;
        Framework::Log::Warn("TeamScoreAdapter: " + std::to_string(BeforeScores.size()) + " scores for " +
                             std::to_string(TeamScoreSettings.size()) + " columns; ignored");
        return;
    }
    for (size_t i = 0; i < TeamScoreSettings.size(); ++i)
    {
        Framework::Log::Info("SetTeamBeforeScores " + std::to_string(BeforeScores[i]));
        if (TeamScoreSetting* column = TeamScoreSettings[i].Get())
            column->SetScore(BeforeScores[i]);
    }
}

// Places the columns at once, without a tween. Rank 0 is allowed: it has a height of its own but
// asks for no materials.
void TeamScoreAdapter::SetTeamBarOffset(std::span<const int32_t> teamRank, int32_t roundCount)
{
    if (!RanksFit(teamRank, "SetTeamBarOffset"))
        return;
    for (size_t i = 0; i < TeamScoreSettings.size(); ++i)
    {
        TeamScoreSetting* column = TeamScoreSettings[i].Get();
        if (column == nullptr)
            continue;
        Engine::Vector3 pos = column->GetTransform()->Position();
        pos.y = RankPos[static_cast<size_t>(teamRank[i])];
        column->GetTransform()->SetPosition(pos);
        if (teamRank[i] > 0)
            column->OnTeamMaterial(teamRank[i]);
    }
    // Kept for DoTeamBarOffset, which picks the background's move from it: round 2 fires TwoStop
    // here and TwoToThree there.
    _roundCount = roundCount;
    static constexpr const char* kStops[] = {"OneStop", "TwoStop", "ThreeStop", "FourStop", "FiveStop"};
    // The array has five names, so the range test also guards the index; other rounds leave the
    // background as it is.
    if (Engine::Animator* a = BgPlatformAnimator.Get(); a != nullptr && roundCount >= 1 && roundCount <= 5)
        a->SetTrigger(kStops[roundCount - 1]);
}

void TeamScoreAdapter::DoTeamBarOffset(std::span<const int32_t> teamRank)
{
    if (!RanksFit(teamRank, "DoTeamBarOffset"))
        return;
    for (size_t i = 0; i < TeamScoreSettings.size(); ++i)
        if (TeamScoreSetting* column = TeamScoreSettings[i].Get())
            column->DoMoveColumn(teamRank[i], RankPos[static_cast<size_t>(teamRank[i])], MoveSpeed,
                                 AddScoreGap, MoveCurve);
    _anibegin = true;
    static constexpr const char* kMoves[] = {"OneToTwo", "TwoToThree", "ThreeToFour", "FourToFive"};
    // There are four moves for five stops, so from round 5 the background stays where it is.
    if (Engine::Animator* a = BgPlatformAnimator.Get(); a != nullptr && _roundCount >= 1 && _roundCount <= 4)
        a->SetTrigger(kMoves[_roundCount - 1]);
    // The delayed call gets its own copy of the references and does not capture the adapter, so it
    // can run after the adapter is gone. Columns destroyed in the meantime are skipped, and the
    // index staggers their return to idle.
    std::vector<Engine::Ref<TeamScoreSetting>> columns = TeamScoreSettings;
    Engine::Tweens::DelayedCall(
        kMoveOverDelay,
        [columns]
        {
            for (size_t i = 0; i < columns.size(); ++i)
                if (TeamScoreSetting* column = columns[i].Get())
                    column->move_Over(static_cast<int32_t>(i));
        },
        false);
    _bgAniCompleted = true;
}

void TeamScoreAdapter::OnFrame()
{
    if (!_anibegin || !_bgAniCompleted)
        return;
    // One unfinished column is enough to wait for the next frame. An empty reference counts as
    // finished, so it cannot hold up the callback.
    for (const auto& ref : TeamScoreSettings)
        if (const TeamScoreSetting* column = ref.Get(); column != nullptr && !column->IsAniFinish())
            return;
    // Cleared before the callback, so that a callback which starts the next animation does not
    // have its new flag wiped, and so that one animation reports once.
    _anibegin = false;
    if (AniFinishCallback)
        AniFinishCallback();
}

// The duration of the blend in progress, or the default blend's time when none is running; 0
// without a brain.
float TeamScoreAdapter::CuttingTime() const
{
    const Engine::CameraBrain* brain = CamBrain.Get();
    if (brain == nullptr)
        return 0.0f;
    if (const Engine::CameraBrain::Blend* blend = brain->ActiveBlend())
        return blend->duration;
    return brain->defaultBlend.time;
}

// The camera brain, the round count and the finish callback are left out: they are set by code
// while running.
void TeamScoreAdapter::Fields(Engine::FieldVisitor& f)
{
    f.Field("TeamScoreSettings", TeamScoreSettings);
    f.Field("Environment", Environment);
    f.Field("_effect_Firework", _effect_Firework);
    f.Field("BgPlatformAnimator", BgPlatformAnimator);
    f.Field("RankPos", RankPos);
    f.Field("BgDownPos", BgDownPos);
    f.Field("RankPos1", RankPos1);
    f.Field("MoveSpeed", MoveSpeed);
    f.Field("MoveCurve", MoveCurve);
    f.Field("AddAniGap", AddAniGap);
    f.Field("ShowRankGap", ShowRankGap);
    f.Field("AddScoreGap", AddScoreGap);
    f.Field("ShowMVPIconDelayTime", ShowMVPIconDelayTime);
    f.Field("CutMVPDelayTime", CutMVPDelayTime);
}

} // namespace Wobbly
