#pragma once
// The battle-message feed of the battle interface: short cells of who did what to whom. It is the
// message model's one consumer while enabled; it decides per message whether the local player should
// see it, merges a fall or a hit with the hit or item effect that caused it, recycles a fixed set of
// cells (the feed's cell children) and tells the team-mate panel about every message it shows.
// Main thread only.
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "match/common/GameEventAdapter.h"
#include "match/common/GameMessageStruct.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Engine
{
class Animator;
class FieldVisitor;
class Image;
class Text;
} // namespace Engine

namespace Wobbly
{
class PlayerBase;
}

// The number badge of a cell: the party (lobby team) number of a player who came in one.
class CommonFlagCom : public Engine::Component
{
public:
    Engine::Ref<Engine::Text> m_NumText;
    bool m_IsInit = false;

    void Fields(Engine::FieldVisitor& f);
    // The first text among the children, once; nothing calls it, so the editor's text is the one used.
    void Init();
    // The number as text; with autoSetVisible the badge shows exactly when the number is not 0.
    void SetData(uint64_t number, bool autoSetVisible);
    void SetVisible(bool visible);
};

class GameUIBattleMessageCellView : public Engine::Component
{
public:
    using HideCallback = std::function<void(GameUIBattleMessageCellView&)>;
    static constexpr const char* m_AniName = "NewsAppear";
    static constexpr const char* m_OverflowStr = "...";
    static constexpr const char* m_SplitStr = ",";
    static constexpr int32_t m_MaxNameLength = 16;

    Engine::Ref<Engine::Animator> m_Animator;
    Engine::Ref<CommonFlagCom> m_Flag1;
    Engine::Ref<CommonFlagCom> m_Flag2;
    Engine::Ref<Engine::Image> m_BgIcon;
    Engine::Ref<Engine::Image> m_ActionIcon;
    Engine::Ref<Engine::Image> m_ResultIcon;
    Engine::Ref<Engine::Text> m_Name1;
    Engine::Ref<Engine::Text> m_Name2;
    Engine::Ref<Engine::Text> m_ScoreText;
    float _hideTime = 2.0f;
    std::string _selfNameColor = "ff6000";
    std::string _otherNameColor = "464646";
    Engine::Color _teamColor_Default{0.0f, 0.0f, 0.0f, 1.0f};
    Engine::Color _teamColor_blue{0.0f, 187.0f / 255.0f, 1.0f, 1.0f};
    Engine::Color _teamColor_red{250.0f / 255.0f, 85.0f / 255.0f, 104.0f / 255.0f, 1.0f};
    Engine::Color _teamColor_yellow{1.0f, 211.0f / 255.0f, 56.0f / 255.0f, 1.0f};
    Engine::Color _teamColor_purple{174.0f / 255.0f, 71.0f / 255.0f, 253.0f / 255.0f, 1.0f};

    void Fields(Engine::FieldVisitor& f);

    void SetData(const Wobbly::GameMessageStruct& message, HideCallback hideCallback);
    void SetVisible(bool visible);
    void AutoHide();
    void DoHide();
    void PlayAni();
    // The name in colour markup; the name itself shows as typed (it cannot restyle or fake the feed).
    std::string DealPlayerNickName(const Wobbly::GamePlayerInfoStruct& record) const;
    // Display width: a unit from U+4E00 to U+9FBB counts 2, any other UTF-16 unit 1.
    static int32_t GetByteCount(std::string_view text);
    Engine::Color GetTeamColor(int32_t teamColor);
    static bool IsLocalPlayer(const Wobbly::GamePlayerInfoStruct& record);
    void InitTeamColor();
    // The icon addresses of the last fill.
    const std::string& ActionIconAddress() const { return _actionIcon; }
    const std::string& ResultIconAddress() const { return _resultIcon; }

private:
    std::string _actionIcon;
    std::string _resultIcon;
    HideCallback _hideCb;
    std::map<int32_t, Engine::Color> _teamColorMap;
    bool _initColor = false;
};

class GameUIBattleMessage : public Engine::Component
{
public:
    enum class MessageDir : int32_t
    {
        Top_Down = 0,
        Down_Top = 1,
    };
    // Shown messages kept for the cells; every shown one is kept for merging up to the model's limit.
    static constexpr std::size_t kShownMessages = 4;
    static constexpr float kCellStep = 73.0f;
    static constexpr const char* kPreloadIcon = "Icon_Result_finishing_line";

    MessageDir _dir = MessageDir::Top_Down;

    // Every message a feed put on a cell, in the form the cell shows (merged or not): a phone without a
    // screen writes them out.
    static inline Wobbly::GameEvent<const Wobbly::GameMessageStruct&> Shown{"BattleMessageShown"};

    void Fields(Engine::FieldVisitor& f);

    void OnCreated() override;
    void OnActivated() override;

    void Init();
    void MessageTrigger(const Wobbly::GameMessageStruct& message);
    bool DealMessage(Wobbly::GameMessageStruct message);
    void AddData(const Wobbly::GameMessageStruct& message);
    GameUIBattleMessageCellView* GetCell();
    void RefreshCellPos();
    void CellHide(GameUIBattleMessageCellView& cell);
    void ClearMessage();
    static bool IsSaveTeam(const Wobbly::PlayerBase* local, const Wobbly::GamePlayerInfoStruct& record);
    static bool IsSaveTeam(const Wobbly::PlayerBase* local,
                           const std::optional<std::vector<Wobbly::GamePlayerInfoStruct>>& records);
    void PreLoadImg();

    const std::deque<Wobbly::GameMessageStruct>& DataList() const { return m_DataList; }
    const std::deque<Wobbly::GameMessageStruct>& AllDataList() const { return m_AllDataList; }
    const std::vector<Engine::Ref<GameUIBattleMessageCellView>>& ShownCells() const { return _showCellList; }
    const std::vector<Engine::Ref<GameUIBattleMessageCellView>>& IdleCells() const { return _hideCellList; }

private:
    std::deque<Wobbly::GameMessageStruct> m_DataList;
    std::deque<Wobbly::GameMessageStruct> m_AllDataList;
    std::vector<Engine::Ref<GameUIBattleMessageCellView>> _showCellList;
    std::vector<Engine::Ref<GameUIBattleMessageCellView>> _hideCellList;
    bool m_IsInit = false;
    Engine::Vector2 _rectSize{700.0f, 300.0f};
    const std::unordered_set<Wobbly::GameMessageType> _TriggerTypeMap{
        Wobbly::GameMessageType::Attack, Wobbly::GameMessageType::BreakOccupy, Wobbly::GameMessageType::PropEffect};
    const std::unordered_set<Wobbly::GameMessageType> _TriggerCombineTypeMap{Wobbly::GameMessageType::Attack,
                                                                             Wobbly::GameMessageType::PropEffect};
};
