#pragma once
// One playable character (table "role").
#include "framework/tables/IParser.h"

#include <string>

namespace Wobbly::Template
{

class Role final : public Row<Role>
{
public:
    Role() = default;
    explicit Role(FrameWork::IO::ByteArray* data) { DeserializeIfAny(data); }

    uint32_t Id() const override { return _id; }
    const std::string& Name() const { return _name; }
    const std::string& Skin() const { return _skin; }
    const std::string& Animator() const { return _animator; }
    const std::string& Bones() const { return _bones; }
    const std::string& Collider() const { return _collider; }
    const std::string& Icon() const { return _icon; }
    bool IsInUse() const { return _isInUse; }
    const std::string& EquipmentPreName() const { return _equipmentPreName; }
    const std::string& DescTitle() const { return _descTitle; }
    const std::string& Desc() const { return _desc; }
    int32_t Skill1() const { return _skill1; }
    int32_t Skill2() const { return _skill2; }
    int32_t Difficulty() const { return _difficulty; }
    int32_t ResourceType() const { return _resourceType; }
    int32_t Resource() const { return _resource; }
    const std::string& TipInfo() const { return _tipInfo; }
    const std::string& TtipInfoDetail() const { return _ttipInfoDetail; }
    const std::string& CardPath() const { return _cardPath; }
    const std::string& RoleTitleBg() const { return _roleTitleBg; }
    int32_t AttNum1() const { return _attNum1; }
    int32_t AttNum2() const { return _attNum2; }
    int32_t AttNum3() const { return _attNum3; }
    int32_t AttNum4() const { return _attNum4; }

    template <class S, class V> static void Visit(S& s, V& v)
    {
        v.Field("Id", s._id);
        v.Field("Name", s._name);
        v.Field("Skin", s._skin);
        v.Field("Animator", s._animator);
        v.Field("Bones", s._bones);
        v.Field("Collider", s._collider);
        v.Field("Icon", s._icon);
        v.Field("IsInUse", s._isInUse);
        v.Field("EquipmentPreName", s._equipmentPreName);
        v.Field("DescTitle", s._descTitle);
        v.Field("Desc", s._desc);
        v.Field("Skill1", s._skill1);
        v.Field("Skill2", s._skill2);
        v.Field("Difficulty", s._difficulty);
        v.Field("ResourceType", s._resourceType);
        v.Field("Resource", s._resource);
        v.Field("TipInfo", s._tipInfo);
        v.Field("TtipInfoDetail", s._ttipInfoDetail);
        v.Field("CardPath", s._cardPath);
        v.Field("RoleTitleBg", s._roleTitleBg);
        v.Field("AttNum1", s._attNum1);
        v.Field("AttNum2", s._attNum2);
        v.Field("AttNum3", s._attNum3);
        v.Field("AttNum4", s._attNum4);
    }

private:
    uint32_t _id = 0;
    std::string _name;
    std::string _skin;
    std::string _animator;
    std::string _bones;
    std::string _collider;
    std::string _icon;
    bool _isInUse = false;
    std::string _equipmentPreName;
    std::string _descTitle;
    std::string _desc;
    int32_t _skill1 = 0;
    int32_t _skill2 = 0;
    int32_t _difficulty = 0;
    int32_t _resourceType = 0;
    int32_t _resource = 0;
    std::string _tipInfo;
    std::string _ttipInfoDetail;
    std::string _cardPath;
    std::string _roleTitleBg;
    int32_t _attNum1 = 0;
    int32_t _attNum2 = 0;
    int32_t _attNum3 = 0;
    int32_t _attNum4 = 0;
};

} // namespace Wobbly::Template
