#pragma once
// Level rules of a team-competition level (table "competitionlevels").
#include "framework/tables/ILevelMode.h"
#include "framework/tables/IParser.h"
#include <string>

namespace Game::Template
{

class CompetitionLevels final : public Wobbly::Template::Row<CompetitionLevels>,
                                public Wobbly::Template::ILevelMode
{
public:
    CompetitionLevels() = default;
    explicit CompetitionLevels(FrameWork::IO::ByteArray* data) { DeserializeIfAny(data); }

    uint32_t Id() const override { return _id; }
    bool IsInUse() const { return _isInUse; }
    uint16_t LevelId() const { return _levelId; }
    const std::string& SceneName() const { return _sceneName; }
    const std::string& LevelTargetUI() const override { return _levelTargetUI; }
    const std::string& Icon() const override { return _icon; }
    int32_t GroupCount() const override { return _groupCount; }
    bool ShowPercent() const override { return _showPercent; }
    bool AddScore() const override { return _addScore; }
    uint32_t ShowGameTime() const override { return _showGameTime; }
    int32_t NumberWarning() const override { return _numberWarning; }
    int32_t NumberHeartbeat() const override { return _numberHeartbeat; }
    bool Resurrection() const override { return _resurrection; }
    int32_t ResurrectionBehavior() const override { return _resurrectionBehavior; }
    int32_t CountDown() const override { return _countDown; }

    template <class S, class V> static void Visit(S& s, V& v)
    {
        v.Field("Id", s._id);
        v.Field("IsInUse", s._isInUse);
        v.Field("LevelId", s._levelId);
        v.Field("SceneName", s._sceneName);
        v.Field("LevelTargetUI", s._levelTargetUI);
        v.Field("Icon", s._icon);
        v.Field("GroupCount", s._groupCount);
        v.Field("ShowPercent", s._showPercent);
        v.Field("AddScore", s._addScore);
        v.Field("ShowGameTime", s._showGameTime);
        v.Field("NumberWarning", s._numberWarning);
        v.Field("NumberHeartbeat", s._numberHeartbeat);
        v.Field("Resurrection", s._resurrection);
        v.Field("ResurrectionBehavior", s._resurrectionBehavior);
        v.Field("CountDown", s._countDown);
    }

private:
    uint32_t _id = 0;
    bool _isInUse = false;
    uint16_t _levelId = 0;
    std::string _sceneName;
    std::string _levelTargetUI;
    std::string _icon;
    int32_t _groupCount = 0;
    bool _showPercent = false;
    bool _addScore = false;
    uint32_t _showGameTime = 0;
    int32_t _numberWarning = 0;
    int32_t _numberHeartbeat = 0;
    bool _resurrection = false;
    int32_t _resurrectionBehavior = 0;
    int32_t _countDown = 0;
};

} // namespace Game::Template
