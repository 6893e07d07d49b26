/*
 * Drives a roll with fixed frame times and compares the sequence of sprites seen on the image with
 * the expected one, for a filled and for an empty list.
 */
#include "ui/toolkit/RandomSprite.h"

#include "engine/rendering/Sprite.h"
#include "engine/ui/Image.h"
#include "ui/toolkit/ToolkitTesting.h"

#include <gtest/gtest.h>

using Framework::RandomSprite;

namespace
{
class RandomSpriteTest : public FrameWork::Testing::ToolkitTest
{
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        Engine::SceneObject* o = Engine::SceneObject::Create("dice");
        image = o->AddComponent<Engine::Image>();
        roller = o->AddComponent<RandomSprite>();
        roller->_delay = 0.1f;
        roller->_rollTimeGap = 0.1f;
        roller->_rollTimes = 5;
        // Three sprites for five steps force the index to wrap around.
        for (int i = 0; i < 3; ++i)
            sprites.push_back(
                Engine::Sprite::Create(std::make_shared<Engine::Texture2D>("s", 2, 2), {0, 0, 2, 2}));
    }
    // The indices of the sprites the image showed, frame by frame, until the roll ended.
    std::vector<int> Watch(int frames)
    {
        // Records a sprite only when it differs from the last one seen, so repeated frames count
        // once.
        std::vector<int> shown;
        std::shared_ptr<const Engine::Sprite> last;
        for (int f = 0; f < frames; ++f)
        {
            // Half of the 0.1 step gap, so no step passes between two looks.
            Frames(1, 0.05f);
            if (image->GetSprite() != last && image->GetSprite() != nullptr)
            {
                last = image->GetSprite();
                for (size_t i = 0; i < sprites.size(); ++i)
                    if (sprites[i] == last)
                        shown.push_back(static_cast<int>(i));
            }
        }
        return shown;
    }
    Engine::Image* image = nullptr;
    RandomSprite* roller = nullptr;
    RandomSprite::SpriteList sprites;
};
} // namespace

TEST_F(RandomSpriteTest, RollsThroughTheListInOrderThenCompletes)
{
    int done = 0, ignored = 0;
    roller->Roll([&] { ++done; }, sprites);
    roller->Roll([&] { ++ignored; }, sprites); // a roll runs: ignored
    // Thirty frames make 1.5 seconds, while the roll needs about 0.6: the delay plus five gaps.
    EXPECT_EQ(Watch(30), (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(ignored, 0);
    EXPECT_FALSE(roller->Rolling());
}

TEST_F(RandomSpriteTest, AnEmptyListShowsNothingAndStillCompletes)
{
    int done = 0;
    // The steps still take their time without sprites; only the drawing is skipped.
    roller->Roll([&] { ++done; }, {});
    EXPECT_TRUE(Watch(30).empty());
    EXPECT_EQ(image->GetSprite(), nullptr);
    EXPECT_EQ(done, 1);
}
