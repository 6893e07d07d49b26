/*
 * Turns accepted battle messages into timed cells. The consumer registered in OnActivated calls
 * MessageTrigger; DealMessage filters and perhaps merges the message and stores the result, and
 * the cell is then filled from that stored copy. A cell moves between two lists: GetCell takes it
 * out of the idle or the shown list, MessageTrigger adds it to the shown one, and its timer brings
 * it back through DoHide and CellHide. Init has to run before the first message, since it collects
 * the cells.
 */
#include "ui/hud/GameUIBattleMessage.h"

#include "engine/animation/Animator.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "framework/log/LogUtils.h"
#include "framework/tables/ConfigManager.h"
#include "match/GameFlowController.h"
#include "player/character/PlayerBase.h"
#include "player/roster/PlayerWrapper.h"
#include "ui/hud/GameMessageManager.h"
#include "ui/hud/HudText.h"
#include "ui/hud/PlayerTeamInfo.h"

#include <algorithm>

using namespace Wobbly;

namespace
{
// Null without a controller; the callers allow for it.
PlayerBase* LocalCharacter()
{
    GameFlowController* controller = GameFlowController::Instance();
    return controller != nullptr ? controller->LocalPlayer() : nullptr;
}
} // namespace

// ---------------- CommonFlagCom ----------------

void CommonFlagCom::Fields(Engine::FieldVisitor& f)
{
    f.Field("m_NumText", m_NumText);
}

void CommonFlagCom::Init()
{
    if (m_IsInit)
        return;
    m_IsInit = true;
    m_NumText = GetSceneObject()->GetComponentInChildren<Engine::Text>(true);
}

void CommonFlagCom::SetData(uint64_t number, bool autoSetVisible)
{
    if (Engine::Text* text = m_NumText.Get())
        text->SetText(std::to_string(number));
    if (autoSetVisible)
        SetVisible(number != 0);
}

void CommonFlagCom::SetVisible(bool visible)
{
    GetSceneObject()->SetActive(visible);
}

// ---------------- GameUIBattleMessageCellView ----------------

void GameUIBattleMessageCellView::Fields(Engine::FieldVisitor& f)
{
    f.Field("m_Animator", m_Animator);
    f.Field("m_Flag1", m_Flag1);
    f.Field("m_Flag2", m_Flag2);
    f.Field("m_BgIcon", m_BgIcon);
    f.Field("m_ActionIcon", m_ActionIcon);
    f.Field("m_ResultIcon", m_ResultIcon);
    f.Field("m_Name1", m_Name1);
    f.Field("m_Name2", m_Name2);
    f.Field("m_ScoreText", m_ScoreText);
    f.Field("_hideTime", _hideTime);
    f.Field("_selfNameColor", _selfNameColor);
    f.Field("_otherNameColor", _otherNameColor);
    f.Field("_teamColor_Default", _teamColor_Default);
    f.Field("_teamColor_blue", _teamColor_blue);
    f.Field("_teamColor_red", _teamColor_red);
    f.Field("_teamColor_yellow", _teamColor_yellow);
    f.Field("_teamColor_purple", _teamColor_purple);
}

void GameUIBattleMessageCellView::InitTeamColor()
{
    if (_initColor)
        return;
    // The map copies the colours once, so a colour field changed after the first use has no
    // effect.
    _initColor = true;
    _teamColorMap = {{2, _teamColor_Default},
                     {3, _teamColor_blue},
                     {5, _teamColor_red},
                     {6, _teamColor_yellow},
                     {4, _teamColor_purple}};
}

Engine::Color GameUIBattleMessageCellView::GetTeamColor(int32_t teamColor)
{
    InitTeamColor();
    const auto it = _teamColorMap.find(teamColor);
    // 1 is in range but has no entry, so like 0 or 7 it gets the default colour under key 2.
    if (teamColor >= 1 && teamColor <= 6 && it != _teamColorMap.end())
        return it->second;
    return _teamColorMap[2];
}

bool GameUIBattleMessageCellView::IsLocalPlayer(const GamePlayerInfoStruct& record)
{
    const PlayerBase* local = LocalCharacter();
    return local != nullptr && record.IsValid() && local->PlayerWrap() && record.UID == local->PlayerWrap()->UID();
}

std::string GameUIBattleMessageCellView::DealPlayerNickName(const GamePlayerInfoStruct& record) const
{
    return "<color=#" + (IsLocalPlayer(record) ? _selfNameColor : _otherNameColor) + ">" +
           Engine::TextMarkup::Escape(record.NickName) + "</color>";
}

int32_t GameUIBattleMessageCellView::GetByteCount(std::string_view text)
{
    return HudText::DisplayWidth(text);
}

void GameUIBattleMessageCellView::SetVisible(bool visible)
{
    GetSceneObject()->SetActive(visible);
}

void GameUIBattleMessageCellView::AutoHide()
{
    // A reused cell may still have a hide pending. With the default 2 seconds, a cell filled at 0
    // and again at 1.5 hides at 3.5; without the cancel the old call would come at 2.
    CancelInvoke("DoHide");
    Invoke("DoHide", _hideTime, [this] { DoHide(); });
}

void GameUIBattleMessageCellView::DoHide()
{
    SetVisible(false);
    // Tells the feed, which moves the cell from the shown to the idle list. A cell taken over by
    // GetCell or cleared by ClearMessage does not pass through here.
    if (_hideCb)
        _hideCb(*this);
    GetTransform()->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void GameUIBattleMessageCellView::PlayAni()
{
    Engine::Animator* animator = m_Animator.Get();
    // An inactive object gets no animation, which is why SetData shows the cell before it calls
    // this.
    if (!GetSceneObject()->ActiveInHierarchy() || animator == nullptr)
        return;
    if (animator->GetCurrentStateName(0) == m_AniName ||
        !animator->HasState(0, Engine::Animator::StringToHash(m_AniName)))
        return;
    animator->Play(m_AniName, 0, 0.0f);
}

void GameUIBattleMessageCellView::SetData(const GameMessageStruct& message, HideCallback hideCallback)
{
    InitTeamColor();
    _hideCb = std::move(hideCallback);
    SetVisible(true);
    AutoHide();
    PlayAni();

    const GamePlayerInfoStruct target = message.FirstTarget();
    const GamePlayerInfoStruct& trigger = message.TriggerPlayerInfo;
    const std::string firstName = DealPlayerNickName(trigger);
    std::string secondName = DealPlayerNickName(target);
    if (message.MessageType == GameMessageType::PropEffect && message.TargetPlayerInfoList &&
        message.TargetPlayerInfoList->size() >= 2)
    {
        const std::vector<GamePlayerInfoStruct>& targets = *message.TargetPlayerInfoList;
        std::size_t shown = 1;
        for (; shown < targets.size(); ++shown)
        {
            if (GetByteCount(secondName) + GetByteCount(m_SplitStr) + GetByteCount(targets[shown].NickName) >
                m_MaxNameLength)
                break;
            secondName += m_SplitStr;
            secondName += DealPlayerNickName(targets[shown]);
        }
        if (shown < targets.size())
            secondName += m_OverflowStr;
    }

    const GameMessageConfig config = message.GetConfigData();
    std::string actionIcon = config.TriggerIcon;
    std::string resultIcon = config.EffectIcon;
    // The attack icons carry the attacker's role number once: a merged attack takes the number with the
    // cause's icon, and a second one would name an icon that does not exist.
    bool roleAppended = false;
    if (trigger.IsValid() && message.IsCombineMessage)
    {
        // DealMessage has put the cause's EffectValue into a merged message. Value 12 reads row
        // 12; value 0 reads row 1 and, for RoleId 7, turns a TriggerIcon of X into X7. The result
        // icon stays the message's own.
        const GameMessageConfig cause = ConfigManager::GetGameMessageData(message.EffectValue < 1 ? 1 : message.EffectValue);
        actionIcon = cause.TriggerIcon;
        if (message.EffectValue < 1)
        {
            actionIcon += std::to_string(trigger.RoleId);
            roleAppended = true;
        }
    }
    if (message.MessageType == GameMessageType::Attack && !actionIcon.empty() && !roleAppended)
        actionIcon += std::to_string(trigger.RoleId);
    // With EffectValue 3 an icon address X becomes X3. An empty one stays empty, so SetIconSp
    // hides the image rather than asking for a bare 3.
    if (message.MessageType == GameMessageType::PlayerAddScore && !resultIcon.empty())
        resultIcon += std::to_string(message.EffectValue);

    if (CommonFlagCom* flag = m_Flag1.Get())
        flag->SetData(trigger.LobbyTeamId, true);
    if (CommonFlagCom* flag = m_Flag2.Get())
        flag->SetData(target.LobbyTeamId, true);
    if (Engine::Image* bg = m_BgIcon.Get())
        bg->SetColor(GetTeamColor(trigger.IsValid() ? trigger.GroupColor : target.GroupColor));
    _actionIcon = actionIcon;
    _resultIcon = resultIcon;
    // SetIconSp ignores a null image, and a load left from the cell's previous message cannot
    // replace this icon.
    GameMessageManager::Instance().SetIconSp(m_ActionIcon.Get(), actionIcon, true);
    GameMessageManager::Instance().SetIconSp(m_ResultIcon.Get(), resultIcon, true);
    if (Engine::Text* name = m_Name1.Get())
        name->SetText(firstName);
    if (Engine::Text* name = m_Name2.Get())
        name->SetText(secondName);
    if (Engine::Text* score = m_ScoreText.Get())
    {
        // Built by appending: GCC 12 misreads a prepended literal as an overlapping copy.
        std::string points;
        if (message.MessageType == GameMessageType::PlayerAddScore)
            points.append("+").append(std::to_string(message.EffectValue));
        // Set for every type: an empty text clears the points left by the cell's previous message.
        score->SetText(points);
    }
}

// ---------------- GameUIBattleMessage ----------------

void GameUIBattleMessage::Fields(Engine::FieldVisitor& f)
{
    f.Field("_dir", _dir);
}

void GameUIBattleMessage::OnCreated()
{
    Init();
}

void GameUIBattleMessage::Init()
{
    if (m_IsInit)
        return;
    m_IsInit = true;
    // Without a RectTransform the size stays 700 by 300.
    if (const auto* rect = GetComponent<Engine::RectTransform>())
        _rectSize = rect->GetRect().Size();
    Engine::Transform* own = GetTransform();
    // Only direct children are taken, and their number limits how many messages show at once.
    for (int i = 0; i < own->ChildCount(); ++i)
        if (auto* cell = own->GetChild(i)->GetSceneObject()->GetComponent<GameUIBattleMessageCellView>())
            _hideCellList.emplace_back(cell);
    m_DataList.clear();
    m_AllDataList.clear();
}

void GameUIBattleMessage::OnActivated()
{
    // The manager can outlive the feed, so the callback holds a Ref and does nothing once the feed
    // is gone.
    Engine::Ref<GameUIBattleMessage> self(this);
    GameMessageManager::Instance().RegisterGameBattleMessage(
        [self](const GameMessageStruct& message)
        {
            if (GameUIBattleMessage* feed = self.Get())
                feed->MessageTrigger(message);
        });
    PreLoadImg();
}

void GameUIBattleMessage::PreLoadImg()
{
    // Done for the cache: once the icon is there, a cell asking for it gets it at once.
    GameMessageManager::Instance().LoadIconSp(kPreloadIcon,
                                              [](std::shared_ptr<const Engine::Sprite> sprite)
                                              {
                                                  FrameWork::LogUtils::Log(sprite ? "预加载成功" : "预加载失败",
                                                                           Engine::Color::Red());
                                              });
}

void GameUIBattleMessage::MessageTrigger(const GameMessageStruct& message)
{
    if (!DealMessage(message))
        return;
    GameUIBattleMessageCellView* cell = GetCell();
    // With no cell to use, the message stays in both lists but is neither shown nor announced.
    if (cell == nullptr)
        return;
    cell->GetTransform()->SetAsFirstSibling();
    Engine::Ref<GameUIBattleMessage> self(this);
    // DealMessage takes its message by value, so a merge shows only in the stored copy and not in
    // the one received.
    cell->SetData(m_DataList.back(),
                  [self](GameUIBattleMessageCellView& hidden)
                  {
                      if (GameUIBattleMessage* feed = self.Get())
                          feed->CellHide(hidden);
                  });
    // The newest cell goes last; GetCell counts on this order to take the oldest, and
    // RefreshCellPos turns it into positions.
    _showCellList.emplace_back(cell);
    RefreshCellPos();
    Shown.Invoke(m_DataList.back());
    if (PlayerTeamInfo* panel = PlayerTeamInfo::Instance())
        panel->OnBattleMessage(m_DataList.back());
}

bool GameUIBattleMessage::IsSaveTeam(const PlayerBase* local, const GamePlayerInfoStruct& record)
{
    if (!record.IsValid() || local == nullptr || !local->PlayerWrap())
        return false;
    const PlayerWrapper& mine = *local->PlayerWrap();
    // Two players who came alone share lobby team 0, and ungrouped players battle team -1: neither is a team.
    if (mine.LobbyTeamId() != 0 && mine.LobbyTeamId() == record.LobbyTeamId)
        return true;
    return mine.BattleTeamId() >= 0 && mine.BattleTeamId() == record.BattleTeamId;
}

bool GameUIBattleMessage::IsSaveTeam(const PlayerBase* local,
                                     const std::optional<std::vector<GamePlayerInfoStruct>>& records)
{
    // Only the front target is tested. With several targets the manager has put the local player
    // there if he is one of them.
    return records && !records->empty() && IsSaveTeam(local, records->front());
}

bool GameUIBattleMessage::DealMessage(GameMessageStruct message)
{
    const PlayerBase* local = LocalCharacter();
    const GameMessageConfig config = message.GetConfigData();
    switch (config.MessageArea)
    {
    case GameMessageArea::SelfTeamAndTargetTeam:
        if (!IsSaveTeam(local, message.TriggerPlayerInfo) && !IsSaveTeam(local, message.TargetPlayerInfoList))
            return false;
        break;
    case GameMessageArea::SameTeam:
        // Types outside _TriggerTypeMap pass for everybody in this area.
        if (_TriggerTypeMap.contains(message.MessageType) && !IsSaveTeam(local, message.TargetPlayerInfoList))
            return false;
        break;
    case GameMessageArea::SelfAndTargetTeam:
        if (local == nullptr || !local->PlayerWrap())
            return false;
        if (local->PlayerWrap()->UID() != message.TriggerPlayerInfo.UID &&
            !IsSaveTeam(local, message.TargetPlayerInfoList))
            return false;
        break;
    default:
        break;
    }
    if (config.CombineCheckTime > 0.0f && !m_AllDataList.empty())
    {
        // Walks from the newest message back. Stamps do not fall along the list, so the first one
        // outside the window ends the search: with a window of 2 seconds and a message at 10.0,
        // one at 8.5 is examined and one at 8.0 stops it. Missing targets on either side stop it
        // too. Messages filtered out above were not stored, so they cannot serve as a cause.
        for (auto earlier = m_AllDataList.rbegin(); earlier != m_AllDataList.rend(); ++earlier)
        {
            if (message.TriggerTime - earlier->TriggerTime >= config.CombineCheckTime || !message.HasTargets() ||
                !earlier->HasTargets())
                break;
            const uint64_t subject = message.TargetPlayerInfoList->front().UID;
            const std::vector<GamePlayerInfoStruct>& before = *earlier->TargetPlayerInfoList;
            const auto same = std::find_if(before.begin(), before.end(),
                                           [subject](const GamePlayerInfoStruct& p) { return p.UID == subject; });
            // The front target may stand anywhere among the targets of the earlier Attack or
            // PropEffect; earlier messages of other types are passed over.
            if (same != before.end() && same->IsValid() && _TriggerCombineTypeMap.contains(earlier->MessageType))
            {
                // The message keeps its own type, targets and time and takes over who caused it.
                // If the earlier one was itself merged, its cause is passed on.
                message.TriggerPlayerInfo = earlier->TriggerPlayerInfo;
                message.EffectValue = earlier->EffectValue;
                message.IsCombineMessage = true;
                AddData(message);
                return true;
            }
        }
        // When the search ran and found no cause, a PlayerDrop is neither shown nor recorded.
        if (message.MessageType == GameMessageType::PlayerDrop)
            return false;
    }
    AddData(message);
    return true;
}

void GameUIBattleMessage::AddData(const GameMessageStruct& message)
{
    // Both lists end with the same message afterwards, and MessageTrigger relies on
    // m_DataList.back() being it. The fifth push drops the oldest of the four.
    m_DataList.push_back(message);
    if (m_DataList.size() > kShownMessages)
        m_DataList.pop_front();
    m_AllDataList.push_back(message);
    if (m_AllDataList.size() > GameMessageManager::kMaxMessages)
        m_AllDataList.pop_front();
}

// The cell returned is in neither list, so the caller has to add it to _showCellList or the feed
// loses it. Refs whose cell is gone are dropped on the way.
GameUIBattleMessageCellView* GameUIBattleMessage::GetCell()
{
    while (!_hideCellList.empty())
    {
        GameUIBattleMessageCellView* cell = _hideCellList.front().Get();
        _hideCellList.erase(_hideCellList.begin());
        if (cell != nullptr)
            return cell;
    }
    while (!_showCellList.empty())
    {
        GameUIBattleMessageCellView* cell = _showCellList.front().Get();
        _showCellList.erase(_showCellList.begin());
        if (cell != nullptr)
        {
            // The oldest shown cell is taken. Its pending DoHide still stands until SetData calls
            // AutoHide.
            cell->SetVisible(false);
            return cell;
        }
    }
    return nullptr;
}

void GameUIBattleMessage::RefreshCellPos()
{
    for (std::size_t i = 0; i < _showCellList.size(); ++i)
    {
        GameUIBattleMessageCellView* cell = _showCellList[i].Get();
        auto* rect = cell != nullptr ? cell->GetComponent<Engine::RectTransform>() : nullptr;
        if (rect == nullptr)
            continue;
        const float index = static_cast<float>(i);
        // With a step of 73, Top_Down gives -73, -146, -219 from the oldest cell on; Down_Top with
        // a height of 300 gives -300, -227, -154.
        const float y = _dir == MessageDir::Top_Down ? -kCellStep * (index + 1.0f) : kCellStep * index - _rectSize.y;
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, y});
    }
}

void GameUIBattleMessage::CellHide(GameUIBattleMessageCellView& cell)
{
    // A cell not in the shown list is ignored, so it cannot enter the idle list twice. The other
    // cells keep their positions until the next message.
    for (auto it = _showCellList.begin(); it != _showCellList.end(); ++it)
        if (it->Get() == &cell)
        {
            _showCellList.erase(it);
            _hideCellList.emplace_back(&cell);
            return;
        }
}

void GameUIBattleMessage::ClearMessage()
{
    m_DataList.clear();
    m_AllDataList.clear();
    for (const Engine::Ref<GameUIBattleMessageCellView>& ref : _showCellList)
        if (GameUIBattleMessageCellView* cell = ref.Get())
        {
            // Hidden directly and not through DoHide, whose callback would erase from
            // _showCellList while this loop walks it.
            cell->CancelInvoke("DoHide");
            cell->SetVisible(false);
            _hideCellList.push_back(ref);
        }
    _showCellList.clear();
}
