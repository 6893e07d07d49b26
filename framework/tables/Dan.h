#pragma once
// One player rank (table "dan"); DanNum / 100 is its tier.
#include "framework/tables/IParser.h"

#include <string>

namespace Wobbly::Template
{

class Dan final : public Row<Dan>
{
public:
    Dan() = default;
    explicit Dan(FrameWork::IO::ByteArray* data) { DeserializeIfAny(data); }

    uint32_t Id() const override { return _id; }
    const std::string& DanName() const { return _danName; }
    int32_t DanNum() const { return _danNum; }
    const std::string& Icon() const { return _icon; }
    const std::string& IconS() const { return _iconS; }
    const std::string& IconTemplate() const { return _iconTemplate; }
    const std::string& NumTemplate() const { return _numTemplate; }
    int32_t DanScoreLow() const { return _danScoreLow; }
    int32_t DanScoreHigh() const { return _danScoreHigh; }
    int32_t SeasonReset() const { return _seasonReset; }
    int32_t DanReward() const { return _danReward; }
    int32_t InitialScore() const { return _initialScore; }
    int32_t WaitTimeOut() const { return _waitTimeOut; }
    int32_t PlayerCountLowS() const { return _playerCountLowS; }
    int32_t PlayerCountHighS() const { return _playerCountHighS; }
    int32_t PlayerCountLowT() const { return _playerCountLowT; }
    int32_t PlayerCountHighT() const { return _playerCountHighT; }
    int32_t LowAIWeight() const { return _lowAIWeight; }
    int32_t MidAIWeight() const { return _midAIWeight; }
    int32_t HighAIWeight() const { return _highAIWeight; }

    template <class S, class V> static void Visit(S& s, V& v)
    {
        v.Field("Id", s._id);
        v.Field("DanName", s._danName);
        v.Field("DanNum", s._danNum);
        v.Field("Icon", s._icon);
        v.Field("IconS", s._iconS);
        v.Field("IconTemplate", s._iconTemplate);
        v.Field("NumTemplate", s._numTemplate);
        v.Field("DanScoreLow", s._danScoreLow);
        v.Field("DanScoreHigh", s._danScoreHigh);
        v.Field("SeasonReset", s._seasonReset);
        v.Field("DanReward", s._danReward);
        v.Field("InitialScore", s._initialScore);
        v.Field("WaitTimeOut", s._waitTimeOut);
        v.Field("PlayerCountLowS", s._playerCountLowS);
        v.Field("PlayerCountHighS", s._playerCountHighS);
        v.Field("PlayerCountLowT", s._playerCountLowT);
        v.Field("PlayerCountHighT", s._playerCountHighT);
        v.Field("LowAIWeight", s._lowAIWeight);
        v.Field("MidAIWeight", s._midAIWeight);
        v.Field("HighAIWeight", s._highAIWeight);
    }

private:
    uint32_t _id = 0;
    std::string _danName;
    int32_t _danNum = 0;
    std::string _icon;
    std::string _iconS;
    std::string _iconTemplate;
    std::string _numTemplate;
    int32_t _danScoreLow = 0;
    int32_t _danScoreHigh = 0;
    int32_t _seasonReset = 0;
    int32_t _danReward = 0;
    int32_t _initialScore = 0;
    int32_t _waitTimeOut = 0;
    int32_t _playerCountLowS = 0;
    int32_t _playerCountHighS = 0;
    int32_t _playerCountLowT = 0;
    int32_t _playerCountHighT = 0;
    int32_t _lowAIWeight = 0;
    int32_t _midAIWeight = 0;
    int32_t _highAIWeight = 0;
};

} // namespace Wobbly::Template
