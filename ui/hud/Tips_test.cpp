// The time-left tip's hide, the item battle's pick-up tip and the medal popup's entrance clip.
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipAnimation.h"
#include "engine/picture/PictureWriter.h"
#include "engine/rendering/Sprite.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/common/ICameraBinding.h"
#include "ui/hud/BattleWidgets.h"
#include "ui/hud/HudTestSupport.h"
#include "ui/hud/PlayerTipUI.h"
#include "ui/hud/PropsTips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

using namespace Wobbly;
using namespace Wobbly::Testing;
using Engine::UITesting::MakeRect;
using Engine::UITesting::MakeWidget;

namespace
{
// A camera that does nothing but report the direction stored in forward, which a test sets.
class Camera : public ICameraBinding
{
public:
    void Rotate(Engine::Vector2) override {}
    void SetUpdateMode(int) override {}
    void setWorldUp(Engine::Transform*) override {}
    void setTargetRadius(float) override {}
    void resetRadius() override {}
    bool targetRadiusModified() const override { return false; }
    void ResetCamera() override {}
    Engine::Vector3 GetCameraForward() const override { return forward; }
    Engine::Vector3 forward = Engine::Vector3::Forward();
};

class TipsTest : public HudSceneTest
{
protected:
    void TearDown() override
    {
        // The instance may be the address of a camera local to the test body, which is gone by
        // now. It is cleared before the base class takes the scene down.
        ICameraBinding::SetInstance(nullptr);
        HudSceneTest::TearDown();
    }
    // Makes a tip with four plain icons of different names. The object is left inactive, so that a
    // test sees SetData turn it on.
    PropsTips* Tip()
    {
        for (auto [name, color] : {std::pair{"tip_power", Engine::Color(0.95f, 0.35f, 0.2f, 1)},
                                   {"tip_cd", Engine::Color(0.3f, 0.3f, 0.3f, 1)},
                                   {"tip_speed", Engine::Color(0.2f, 0.8f, 0.95f, 1)},
                                   {"tip_shield", Engine::Color(0.95f, 0.85f, 0.2f, 1)}})
            Png(name, color, 32);
        Engine::SceneObject* object = MakeRect(canvas, "props", {0.5f, 0.5f}, {0, 0}, {96, 96});
        auto* tip = object->AddComponent<PropsTips>();
        tip->_propIconImg = MakeWidget<Engine::Image>(object, "icon", {0.5f, 0.5f}, {0, 0}, {96, 96});
        tip->PowerSprite = "tip_power";
        tip->CDSprite = "tip_cd";
        tip->SpeedSprite = "tip_speed";
        tip->ShieldSprite = "tip_shield";
        object->SetActive(false);
        return tip;
    }
    // Gives an empty string when no sprite is set, so a comparison fails instead of reading a null
    // sprite.
    static std::string Icon(PropsTips& tip)
    {
        const auto& sprite = tip._propIconImg->GetSprite();
        return sprite ? sprite->name : "";
    }
};
} // namespace

TEST_F(TipsTest, ASecondTimeTipWithinItsShowKeepsTheFirstHide)
{
    Engine::SceneObject* object = MakeRect(canvas, "tip", {0.5f, 0.8f}, {0, 0}, {400, 60});
    auto* tip = object->AddComponent<PlayerTipUI>();
    tip->TipText = MakeWidget<Engine::Text>(object, "time", {0.5f, 0.5f}, {0, 0}, {400, 60});
    tip->ShowTimeTip(60);
    Frames(8, 0.1f);
    // The second call comes at 0.8 s while the tip still shows. Its being gone at 1.3 s means that
    // the second call did not move the hide.
    tip->ShowTimeTip(30);
    EXPECT_TRUE(object->ActiveSelf());
    Frames(5, 0.1f); // 1.3 s after the first call, 0.5 s after the second
    EXPECT_FALSE(object->ActiveSelf()) << "the first call's hide";
    EXPECT_FALSE(tip->TipText->GetSceneObject()->ActiveSelf());
}

TEST_F(TipsTest, AnItemTipSetAgainGoesAtTheFirstHideAndFacesTheFollowCamera)
{
    Camera camera;
    // A diagonal direction, about 0.707 in x and z. An object left unrotated would face along z
    // and fail the check.
    camera.forward = Engine::Vector3(1, 0, 1).Normalized();
    ICameraBinding::SetInstance(&camera);
    PropsTips* tip = Tip();
    Engine::SceneObject* object = tip->GetSceneObject();

    struct Kind
    {
        int type;
        const char* sprite;
    };
    // Each kind shows for 0.5 s and is checked after 0.6 s, so the next one starts from a hidden
    // tip.
    for (const Kind& k : {Kind{0, "tip_power"}, Kind{1, "tip_cd"}, Kind{2, "tip_speed"}, Kind{3, "tip_shield"}})
    {
        tip->SetData(k.type, 0.5f);
        EXPECT_TRUE(object->ActiveSelf());
        EXPECT_EQ(Icon(*tip), k.sprite);
        Frames(6, 0.1f);
        EXPECT_FALSE(object->ActiveSelf());
    }
    // The time is a good one, so the kind alone is wrong: one above the last kind and one below
    // the first.
    tip->SetData(4, 3.0f);
    tip->SetData(-1, 3.0f);
    EXPECT_FALSE(object->ActiveSelf()) << "an unknown kind shows nothing";

    tip->SetData(0, 3.0f);
    Frames(10, 0.1f);
    // At 1.0 s the icon changes at once, but the hide stays at 3 s and does not move to 4 s.
    tip->SetData(2, 3.0f);
    EXPECT_EQ(Icon(*tip), "tip_speed");
    // The facing is read after a frame because it is the tip's update that turns it to the camera.
    Frames(1);
    EXPECT_NEAR(object->GetTransform()->Forward().x, camera.forward.x, 1e-4f);
    EXPECT_NEAR(object->GetTransform()->Forward().z, camera.forward.z, 1e-4f);
    Frames(19, 0.1f); // 2.9 s after the first
    EXPECT_TRUE(object->ActiveSelf());
    Frames(2, 0.1f);
    EXPECT_FALSE(object->ActiveSelf()) << "the first hide, at 3 s";
    tip->SetData(1, 3.0f);
    // The time is now about 4.6 s after the first call. A hide left over from the second call
    // would have come at 4.0 s and turned the tip off.
    Frames(15, 0.1f); // the second call's hide was cancelled with the first hide: this one stands
    EXPECT_TRUE(object->ActiveSelf());

    tip->SetData(3, std::numeric_limits<float>::quiet_NaN());
    Frames(30, 0.1f);
    EXPECT_FALSE(object->ActiveSelf()) << "a time that is no number hides at once";
}

TEST_F(TipsTest, PictureOfTheItemTip)
{
    PropsTips* tip = Tip();
    // The speed icon: a cyan disc with a white double chevron.
    Engine::Texture2D texture("tip_speed_art", 64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            // 31.5 is the middle between pixel 0 and pixel 63, which keeps the disc symmetric.
            const float dx = static_cast<float>(x) - 31.5f, dy = static_cast<float>(y) - 31.5f;
            const bool disc = dx * dx + dy * dy < 30.0f * 30.0f;
            // fold is the distance from the middle row, and both strokes move left by half of it.
            // At y = 32 they are centred on x = 32 and 46, at y = 18 on 25 and 39, so the chevrons
            // point right.
            const int fold = std::abs(y - 32);
            const bool chevron = (std::abs(x - (32 - fold / 2)) < 4 || std::abs(x - (46 - fold / 2)) < 4) && fold < 16;
            texture.SetPixel(x, y, Engine::Color32(!disc ? Engine::Color(0, 0, 0, 0)
                                                   : chevron ? Engine::Color::White()
                                                             : Engine::Color(0.15f, 0.7f, 0.95f, 1)));
        }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(Engine::PngCodec::Encode(texture, bytes));
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the sprite is loaded from it. The sprite file below is written the same way.
    std::ofstream(folder / "tip_speed_art.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(folder / "tip_speed_art") << R"({"texture": "tip_speed_art.png"})";
    // This has to come after Tip(), which sets the plain icon, and before SetData, which picks the
    // sprite.
    tip->SpeedSprite = "tip_speed_art";
    Engine::SceneObject* head = MakeRect(canvas, "character", {0.5f, 0.5f}, {0, -140}, {120, 160});
    head->AddComponent<Engine::Image>()->SetColor({0.95f, 0.6f, 0.3f, 1});
    tip->SetData(2, 3.0f);
    Frames(2);
    Engine::PictureWriter writer;
    ASSERT_TRUE(writer.WritePng(Engine::PictureWriter::PicturesFolder() + "/props_tip.png",
                                Engine::Color(0.55f, 0.7f, 0.85f, 1)));
    Engine::PictureWriter::ReleaseSharedCaches();
}

TEST_F(TipsTest, AMedalNumberOfZeroBeyondTheClipsOrNotANumberKeepsTheClip)
{
    Png("medal", Engine::Color(1, 0.8f, 0.1f, 1));
    Engine::SceneObject* object = MakeRect(canvas, "medal", {0.5f, 0.5f}, {0, 0}, {200, 200});
    auto* popup = object->AddComponent<MedalUI>();
    popup->MedalImage = object->AddComponent<Engine::Image>();
    auto* anim = object->AddComponent<Engine::ClipAnimation>();
    // With automatic play off, the clip changes because of the popup and for no other reason.
    anim->playAutomatically = false;
    for (const char* name : {"enter_a", "enter_b"})
    {
        auto clip = std::make_shared<Engine::AnimationClip>();
        clip->name = name;
        clip->length = 0.2f;
        anim->AddClip(clip);
    }
    popup->Anim = anim;
    popup->LevelAnimations = {"enter_a", "enter_b"};
    struct Case
    {
        const char* number;
        const char* clip;
    };
    // The order of the rows matters, as a bad number keeps the clip of the row before it. "2"
    // picks the second clip, and "0" and "3" leave it; "1" picks the first, and "one" and "-1"
    // leave that.
    for (const Case& c : {Case{"2", "enter_b"}, Case{"0", "enter_b"}, Case{"3", "enter_b"}, Case{"1", "enter_a"},
                          Case{"one", "enter_a"}, Case{"-1", "enter_a"}})
    {
        SCOPED_TRACE(c.number);
        popup->OpenMedalUI("medal", "Medal_Desc_1", c.number);
        Frames(1);
        EXPECT_EQ(anim->clip->name, c.clip);
        // One second is well past the 0.2 s clip, so the popup has closed and the next medal does
        // not have to queue.
        Frames(10, 0.1f);
        EXPECT_FALSE(popup->HasOpen());
    }
}
