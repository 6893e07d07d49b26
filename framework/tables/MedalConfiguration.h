#pragma once
// One medal (table "medalconfiguration").
#include "framework/tables/IParser.h"

#include <string>

namespace Wobbly::Template
{

class MedalConfiguration final : public Row<MedalConfiguration>
{
public:
    MedalConfiguration() = default;
    explicit MedalConfiguration(FrameWork::IO::ByteArray* data) { DeserializeIfAny(data); }

    uint32_t Id() const override { return _id; }
    const std::string& FileName() const { return _fileName; }
    const std::string& MedalName() const { return _medalName; }
    const std::string& MedalDescription() const { return _medalDescription; }
    uint32_t MedalScore() const { return _medalScore; }
    const std::string& Level() const { return _level; }
    uint32_t RepeatedAcquisition() const { return _repeatedAcquisition; }
    int32_t Priority() const { return _priority; }
    int32_t Trigger() const { return _trigger; }
    const std::string& BaseMapAnimation() const { return _baseMapAnimation; }
    int32_t Value() const { return _value; }

    template <class S, class V> static void Visit(S& s, V& v)
    {
        v.Field("Id", s._id);
        v.Field("FileName", s._fileName);
        v.Field("MedalName", s._medalName);
        v.Field("MedalDescription", s._medalDescription);
        v.Field("MedalScore", s._medalScore);
        v.Field("Level", s._level);
        v.Field("RepeatedAcquisition", s._repeatedAcquisition);
        v.Field("Priority", s._priority);
        v.Field("Trigger", s._trigger);
        v.Field("BaseMapAnimation", s._baseMapAnimation);
        v.Field("Value", s._value);
    }

private:
    uint32_t _id = 0;
    std::string _fileName;
    std::string _medalName;
    std::string _medalDescription;
    uint32_t _medalScore = 0;
    std::string _level;
    uint32_t _repeatedAcquisition = 0;
    int32_t _priority = 0;
    int32_t _trigger = 0;
    std::string _baseMapAnimation;
    int32_t _value = 0;
};

} // namespace Wobbly::Template
