#pragma once
// One level scene (table "level") and its inline rule record Type, which this system carries but
// does not read.
#include "framework/tables/IParser.h"

#include <string>
#include <vector>

namespace Wobbly::Template
{

class Type final : public Row<Type>
{
public:
    Type() = default;
    explicit Type(FrameWork::IO::ByteArray* data) { DeserializeIfAny(data); }

    // Bytes of one Type in a row: the id and 24 numbers.
    static constexpr size_t kBytes = 100;

    uint32_t Id() const override { return _id; }
    int32_t PlayerCount() const { return _playerCount; }
    int32_t RobotCount() const { return _robotCount; }
    int32_t WinPlayerCount() const { return _winPlayerCount; }
    int32_t DrawPlayerCount() const { return _drawPlayerCount; }
    int32_t DefeatPlayerCount() const { return _defeatPlayerCount; }
    int32_t RacingS() const { return _racingS; }
    int32_t RacingA() const { return _racingA; }
    int32_t SaveIndex() const { return _saveIndex; }
    int32_t RivalryVictoryS() const { return _rivalryVictoryS; }
    int32_t RivalryVictoryA() const { return _rivalryVictoryA; }
    int32_t RivalryVictoryB() const { return _rivalryVictoryB; }
    int32_t RivalryVictoryC() const { return _rivalryVictoryC; }
    int32_t RivalryDefeatS() const { return _rivalryDefeatS; }
    int32_t RivalryDefeatA() const { return _rivalryDefeatA; }
    int32_t RivalryDefeatB() const { return _rivalryDefeatB; }
    int32_t RivalryDefeatC() const { return _rivalryDefeatC; }
    int32_t RivalryDrawS() const { return _rivalryDrawS; }
    int32_t RivalryDrawA() const { return _rivalryDrawA; }
    int32_t RivalryDrawB() const { return _rivalryDrawB; }
    int32_t RivalryDrawC() const { return _rivalryDrawC; }
    int32_t EliminateS() const { return _eliminateS; }
    int32_t EliminateA() const { return _eliminateA; }
    int32_t EliminateB() const { return _eliminateB; }
    int32_t EliminateC() const { return _eliminateC; }

    template <class S, class V> static void Visit(S& s, V& v)
    {
        v.Field("Id", s._id);
        v.Field("PlayerCount", s._playerCount);
        v.Field("RobotCount", s._robotCount);
        v.Field("WinPlayerCount", s._winPlayerCount);
        v.Field("DrawPlayerCount", s._drawPlayerCount);
        v.Field("DefeatPlayerCount", s._defeatPlayerCount);
        v.Field("RacingS", s._racingS);
        v.Field("RacingA", s._racingA);
        v.Field("SaveIndex", s._saveIndex);
        v.Field("RivalryVictoryS", s._rivalryVictoryS);
        v.Field("RivalryVictoryA", s._rivalryVictoryA);
        v.Field("RivalryVictoryB", s._rivalryVictoryB);
        v.Field("RivalryVictoryC", s._rivalryVictoryC);
        v.Field("RivalryDefeatS", s._rivalryDefeatS);
        v.Field("RivalryDefeatA", s._rivalryDefeatA);
        v.Field("RivalryDefeatB", s._rivalryDefeatB);
        v.Field("RivalryDefeatC", s._rivalryDefeatC);
        v.Field("RivalryDrawS", s._rivalryDrawS);
        v.Field("RivalryDrawA", s._rivalryDrawA);
        v.Field("RivalryDrawB", s._rivalryDrawB);
        v.Field("RivalryDrawC", s._rivalryDrawC);
        v.Field("EliminateS", s._eliminateS);
        v.Field("EliminateA", s._eliminateA);
        v.Field("EliminateB", s._eliminateB);
        v.Field("EliminateC", s._eliminateC);
    }

private:
    uint32_t _id = 0;
    int32_t _playerCount = 0;
    int32_t _robotCount = 0;
    int32_t _winPlayerCount = 0;
    int32_t _drawPlayerCount = 0;
    int32_t _defeatPlayerCount = 0;
    int32_t _racingS = 0;
    int32_t _racingA = 0;
    int32_t _saveIndex = 0;
    int32_t _rivalryVictoryS = 0;
    int32_t _rivalryVictoryA = 0;
    int32_t _rivalryVictoryB = 0;
    int32_t _rivalryVictoryC = 0;
    int32_t _rivalryDefeatS = 0;
    int32_t _rivalryDefeatA = 0;
    int32_t _rivalryDefeatB = 0;
    int32_t _rivalryDefeatC = 0;
    int32_t _rivalryDrawS = 0;
    int32_t _rivalryDrawA = 0;
    int32_t _rivalryDrawB = 0;
    int32_t _rivalryDrawC = 0;
    int32_t _eliminateS = 0;
    int32_t _eliminateA = 0;
    int32_t _eliminateB = 0;
    int32_t _eliminateC = 0;
};

class Level final : public Row<Level>
{
public:
    Level() = default;
    explicit Level(FrameWork::IO::ByteArray* data) { DeserializeIfAny(data); }

    uint32_t Id() const override { return _id; }
    const std::string& SceneName() const { return _sceneName; }
    const std::string& Name() const { return _name; }
    const std::string& Description() const { return _description; }
    int32_t TimeOut() const { return _timeOut; }
    // Battle-message ids active in the level.
    const std::vector<int32_t>& UseableProps() const { return _useableProps; }
    const std::string& IconPath() const { return _iconPath; }
    bool IsOpen() const { return _isOpen; }
    int32_t LevelIndex() const { return _levelIndex; }
    const Wobbly::Template::Type& Type() const { return _type; }
    int32_t RatingT() const { return _ratingT; }
    float IntegralCoefficientA() const { return _integralCoefficientA; }
    float IntegralCoefficientB() const { return _integralCoefficientB; }
    const std::string& BGM() const { return _bgm; }
    int32_t BgmId() const { return _bgmId; }

    template <class S, class V> static void Visit(S& s, V& v)
    {
        v.Field("Id", s._id);
        v.Field("SceneName", s._sceneName);
        v.Field("Name", s._name);
        v.Field("Description", s._description);
        v.Field("TimeOut", s._timeOut);
        v.Field("UseableProps", s._useableProps);
        v.Field("IconPath", s._iconPath);
        v.Field("IsOpen", s._isOpen);
        v.Field("LevelIndex", s._levelIndex);
        v.Field("Type", s._type);
        v.Field("RatingT", s._ratingT);
        v.Field("IntegralCoefficientA", s._integralCoefficientA);
        v.Field("IntegralCoefficientB", s._integralCoefficientB);
        v.Field("BGM", s._bgm);
        v.Field("BgmId", s._bgmId);
    }

private:
    uint32_t _id = 0;
    std::string _sceneName;
    std::string _name;
    std::string _description;
    int32_t _timeOut = 0;
    std::vector<int32_t> _useableProps;
    std::string _iconPath;
    bool _isOpen = false;
    int32_t _levelIndex = 0;
    Wobbly::Template::Type _type;
    int32_t _ratingT = 0;
    float _integralCoefficientA = 0.0f;
    float _integralCoefficientB = 0.0f;
    std::string _bgm;
    int32_t _bgmId = 0;
};

} // namespace Wobbly::Template
