#include "engine/services/Input.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace
{
class InputTest : public ::testing::Test
{
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

struct Edges
{
    bool held, down, up;
    bool operator==(const Edges&) const = default;
};

Edges Button(const char* name)
{
    return {Input::GetButton(name), Input::GetButtonDown(name), Input::GetButtonUp(name)};
}
Edges Key(KeyCode k)
{
    return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)};
}
} // namespace

TEST_F(InputTest, ButtonEdgesLastOneFrame)
{
    // Each step: what is injected before the frame, then what the frame reads.
    struct Step
    {
        int inject; // -1 nothing, 0 release, 1 press, 2 press and release
        Edges seen;
    };
    const std::vector<Step> steps = {
        {-1, {false, false, false}}, {1, {true, true, false}},    {-1, {true, false, false}},
        {1, {true, false, false}},   {0, {false, false, true}},   {-1, {false, false, false}},
        {2, {false, true, true}},    {-1, {false, false, false}},
    };
    for (size_t i = 0; i < steps.size(); ++i)
    {
        const Step& s = steps[i];
        if (s.inject == 0 || s.inject == 1)
        {
            Input::SetButton("Jump", s.inject == 1);
            Input::SetKey(KeyCode::Space, s.inject == 1);
        }
        else if (s.inject == 2)
        {
            Input::SetButton("Jump", true);
            Input::SetButton("Jump", false);
            Input::SetKey(KeyCode::Space, true);
            Input::SetKey(KeyCode::Space, false);
        }
        Input::NewFrame();
        EXPECT_EQ(Button("Jump"), s.seen) << "step " << i;
        EXPECT_EQ(Key(KeyCode::Space), s.seen) << "step " << i;
    }
}

TEST_F(InputTest, InjectedValuesAppearOnlyAtNextFrame)
{
    Input::SetButton("Item", true);
    Input::SetAxis("Horizontal", 0.75f);
    EXPECT_FALSE(Input::GetButton("Item"));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    Input::NewFrame();
    EXPECT_TRUE(Input::GetButtonDown("Item"));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.75f);
    // Axes hold their value until changed.
    Input::NewFrame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.75f);
}

TEST_F(InputTest, UnknownNamesAndBadIdsReadAsReleased)
{
    Input::NewFrame();
    EXPECT_FALSE(Input::GetButton("Nope"));
    EXPECT_FALSE(Input::GetButtonDown("Nope"));
    EXPECT_EQ(Input::GetAxis("Nope"), 0.0f);
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(-5)));
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(100000)));
    Input::SetMouseButton(7, true);
    Input::NewFrame();
    EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST_F(InputTest, PointerAndTouches)
{
    Input::SetMouseButton(0, true);
    Input::SetMousePosition({10.0f, 20.0f});
    std::vector<Touch> touches(Input::kMaxTouches + 3);
    for (size_t i = 0; i < touches.size(); ++i)
        touches[i] = {static_cast<int>(i), {static_cast<float>(i), 1.0f}, {}, TouchPhase::Moved};
    Input::SetTouches(touches);
    Input::NewFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse0));
    EXPECT_EQ(Input::MousePosition().x, 10.0f);
    ASSERT_EQ(Input::TouchCount(), Input::kMaxTouches);
    EXPECT_EQ(Input::GetTouch(3).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(3).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(Input::kMaxTouches).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(-1).fingerId, 0);

    // Touches stay until replaced; an empty list clears them.
    Input::NewFrame();
    EXPECT_EQ(Input::TouchCount(), Input::kMaxTouches);
    Input::SetTouches({});
    Input::NewFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}
