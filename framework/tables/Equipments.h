#pragma once
// One wearable item (table "equipments") and its inline quality record.
#include "framework/tables/IParser.h"

#include <array>
#include <string>

namespace Wobbly::Template
{

class Quality final : public Row<Quality>
{
public:
    Quality() = default;
    explicit Quality(FrameWork::IO::ByteArray* data) { DeserializeIfAny(data); }

    uint32_t Id() const override { return _id; }
    int32_t Lv() const { return _lv; }
    const std::string& BgQuality() const { return _bgQuality; }
    const std::string& BgPath() const { return _bgPath; }
    const std::string& TitleBgPath() const { return _titleBgPath; }
    const std::string& StoreBgPath() const { return _storeBgPath; }
    const std::string& StoreEffectPath() const { return _storeEffectPath; }
    const std::string& StoreEffectColor() const { return _storeEffectColor; }
    const std::string& StoreBgEffectColor() const { return _storeBgEffectColor; }

    template <class S, class V> static void Visit(S& s, V& v)
    {
        v.Field("Id", s._id);
        v.Field("Lv", s._lv);
        v.Field("BgQuality", s._bgQuality);
        v.Field("BgPath", s._bgPath);
        v.Field("TitleBgPath", s._titleBgPath);
        v.Field("StoreBgPath", s._storeBgPath);
        v.Field("StoreEffectPath", s._storeEffectPath);
        v.Field("StoreEffectColor", s._storeEffectColor);
        v.Field("StoreBgEffectColor", s._storeBgEffectColor);
    }

private:
    uint32_t _id = 0;
    int32_t _lv = 0;
    std::string _bgQuality;
    std::string _bgPath;
    std::string _titleBgPath;
    std::string _storeBgPath;
    std::string _storeEffectPath;
    std::string _storeEffectColor;
    std::string _storeBgEffectColor;
};

class Equipments final : public Row<Equipments>
{
public:
    Equipments() = default;
    explicit Equipments(FrameWork::IO::ByteArray* data) { DeserializeIfAny(data); }

    // An item made for every role: its asset names take the role's EquipmentPreName and "_" in front.
    static constexpr uint32_t kAnyRole = 99;

    uint32_t Id() const override { return _id; }
    const std::string& Nickname() const { return _nickname; }
    const std::string& Name() const { return _name; }
    const std::string& Description() const { return _description; }
    const Wobbly::Template::Quality& Quality() const { return _quality; }
    int32_t FashionNum() const { return _fashionNum; }
    uint32_t SuitId() const { return _suitId; }
    uint32_t RoleId() const { return _roleId; }
    int32_t Slot() const { return _slot; }
    int32_t Type() const { return _type; }
    // Red, green, blue, alpha.
    const std::array<float, 4>& MaskColor() const { return _maskColor; }
    int32_t PossessedAmount() const { return _possessedAmount; }
    int32_t StackedCount() const { return _stackedCount; }
    const std::string& Icon() const { return _icon; }
    const std::string& AssetPath() const { return _assetPath; }
    const std::string& AssetPathMiddle() const { return _assetPathMiddle; }
    const std::string& AssetPathLow() const { return _assetPathLow; }
    const std::string& Texture() const { return _texture; }
    bool IsBind() const { return _isBind; }

    template <class S, class V> static void Visit(S& s, V& v)
    {
        v.Field("Id", s._id);
        v.Field("Nickname", s._nickname);
        v.Field("Name", s._name);
        v.Field("Description", s._description);
        v.Field("Quality", s._quality);
        v.Field("FashionNum", s._fashionNum);
        v.Field("SuitId", s._suitId);
        v.Field("RoleId", s._roleId);
        v.Field("Slot", s._slot);
        v.Field("Type", s._type);
        v.Field("MaskColor", s._maskColor);
        v.Field("PossessedAmount", s._possessedAmount);
        v.Field("StackedCount", s._stackedCount);
        v.Field("Icon", s._icon);
        v.Field("AssetPath", s._assetPath);
        v.Field("AssetPathMiddle", s._assetPathMiddle);
        v.Field("AssetPathLow", s._assetPathLow);
        v.Field("Texture", s._texture);
        v.Field("IsBind", s._isBind);
    }

private:
    uint32_t _id = 0;
    std::string _nickname;
    std::string _name;
    std::string _description;
    Wobbly::Template::Quality _quality;
    int32_t _fashionNum = 0;
    uint32_t _suitId = 0;
    uint32_t _roleId = 0;
    int32_t _slot = 0;
    int32_t _type = 0;
    std::array<float, 4> _maskColor{};
    int32_t _possessedAmount = 0;
    int32_t _stackedCount = 0;
    std::string _icon;
    std::string _assetPath;
    std::string _assetPathMiddle;
    std::string _assetPathLow;
    std::string _texture;
    bool _isBind = false;
};

} // namespace Wobbly::Template
