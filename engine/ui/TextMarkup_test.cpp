/*
 * Table-driven checks of the markup rules, made only through the public static methods. Each text
 * goes through both Parse and PlainText, so the styled runs and the stripped text are tested on
 * the same input. One runs vector serves the whole first test, which relies on Parse clearing it.
 */
#include "engine/ui/TextMarkup.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(TextMarkupTest, TagsBecomeRunsAndWhatIsNotATagShowsLiterally)
{
    struct Case
    {
        const char* text;
        const char* plain;
        size_t runs;
    };
    // A run ends where the style changes, not at each tag. In the third case a, b and c have the
    // styles red, red bold and plain, which makes three runs, while the noparse case stays at one
    // because its text and the x after it share the default style.
    const Case cases[] = {
        {"plain", "plain", 1},
        {"<color=#FF0000>red</color> and white", "red and white", 2},
        {"<color=red>a<b>b</b></color>c", "abc", 3},
        {"<color=greed>x</color>", "<color=greed>x</color>", 1},
        {"a < b > c", "a < b > c", 1},
        {"</color>stray", "</color>stray", 1},
        {"<size=40>big</size><i>it</i>", "bigit", 2},
        {"<size=-3>no</size>", "<size=-3>no</size>", 1},
        {"<noparse><b></noparse>x", "<b>x", 1},
        {"unclosed <color=#00FF00>green", "unclosed green", 2},
        {"<b", "<b", 1},
    };
    std::vector<TextRun> runs;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        TextMarkup::Parse(c.text, runs);
        EXPECT_EQ(TextMarkup::PlainText(c.text), c.plain);
        EXPECT_EQ(runs.size(), c.runs);
    }
    TextMarkup::Parse("<color=#00FF0080>g</color>", runs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0].hasColor);
    EXPECT_EQ(runs[0].color.g, 1.0f);
    EXPECT_NEAR(runs[0].color.a, 128.0f / 255.0f, 1e-6f);
}

TEST(TextMarkupTest, AnEscapedPlayerNameShowsExactlyAsTyped)
{
    // The second name tries to close a noparse block and then open bold, so wrapping a name in
    // noparse tags without further care would fail here.
    const char* names[] = {"<color=red>evil</color>", "</noparse><b>x", "a<<b", "<noparse>", "plain"};
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        const std::string shown = "<color=#FFFF00>" + TextMarkup::Escape(name) + "</color>!";
        std::vector<TextRun> runs;
        TextMarkup::Parse(shown, runs);
        EXPECT_EQ(TextMarkup::PlainText(shown), std::string(name) + "!");
        ASSERT_FALSE(runs.empty());
        EXPECT_TRUE(runs[0].hasColor) << "the name keeps the colour around it";
        EXPECT_FALSE(runs[0].bold);
    }
}
