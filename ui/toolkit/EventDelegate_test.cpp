/*
 * Runs entries and lists against small components whose members are listed for lookup by name, and
 * checks the effects in their counters and in the logged lines. The cases cover one-shot and
 * repeated calls, duplicates, removal during a run, arguments, inherited methods and destroyed
 * targets. Several rely on the lookup happening at the first Valid or Execute, so the order of
 * calls within them matters.
 */
#include "ui/toolkit/EventDelegate.h"

#include "ui/toolkit/ToolkitTesting.h"

#include <gtest/gtest.h>

using namespace FrameWork::Tween;
using FrameWork::Testing::ToolkitTest;

namespace
{
class Panel : public Engine::Component, public IDelegateTarget
{
public:
    int shown = 0;
    std::string title;
    int count = 0;
    float Progress() const { return 0.75f; }
    // Returns a value and so must be refused; the counter would reveal a call made anyway.
    int Answer() { return ++count; }
    void OnShown() { ++shown; }
    void SetTitle(const std::string& t, float f)
    {
        // Shows the number as a percentage: 0.75 is exact in binary, so the cast gives 75.
        title = t + ":" + std::to_string(static_cast<int>(f * 100));
    }
    void TakeFloat(float f) { title = std::to_string(f); }

    // Lookup works on this list, so a method that is missing from it cannot be found by name.
    CORVID_DELEGATE_CLASS(Panel, DelegateNoBase, CORVID_DELEGATE_METHOD(OnShown),
                          CORVID_DELEGATE_METHOD(SetTitle), CORVID_DELEGATE_METHOD(Answer),
                          CORVID_DELEGATE_METHOD(TakeFloat), CORVID_DELEGATE_PROPERTY(Progress),
                          CORVID_DELEGATE_FIELD(count))
};

// Its methods are found along the base's list.
class BigPanel : public Panel
{
    // Private, yet callable by name, because the list below is made inside the class and has
    // access to it.
    void Grow() { ++grown; }

public:
    int grown = 0;
    CORVID_DELEGATE_CLASS(BigPanel, Panel, CORVID_DELEGATE_METHOD(Grow))
};

class EventDelegateTest : public ToolkitTest
{
protected:
    // Each call makes a new scene object, so two panels are two different targets.
    Panel* MakePanel() { return Engine::SceneObject::Create("panel")->AddComponent<Panel>(); }
};
} // namespace

TEST_F(EventDelegateTest, AOneShotRunsOnceAndAPlainCallbackEveryTime)
{
    EventDelegateList list;
    int once = 0, every = 0;
    EventDelegate::Add(&list, EventDelegate::Callback([&] { ++once; }), true);
    EventDelegate::Add(&list, EventDelegate::Callback([&] { ++every; }));
    EventDelegate::Execute(&list);
    // The second pass separates the two: the one-shot left the list after the first.
    EventDelegate::Execute(&list);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(every, 2);
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(EventDelegateTest, AddingAnEqualCallbackFindsTheEntry)
{
    EventDelegateList list;
    int n = 0;
    const EventDelegate::Callback call([&] { ++n; });
    const auto first = EventDelegate::Add(&list, call);
    // The same callback object shares its callable with the stored entry, so the first entry comes
    // back and the list does not grow.
    EXPECT_EQ(EventDelegate::Add(&list, call), first);
    Panel* panel = MakePanel();
    const auto bound = EventDelegate::Add(&list, EventDelegate::Callback::Method(panel, "OnShown"));
    EXPECT_EQ(EventDelegate::Add(&list, EventDelegate::Callback::Method(panel, "OnShown")), bound);
    ASSERT_EQ(list.size(), 2u);
    EventDelegate::Execute(&list);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(panel->shown, 1);
    // A copy of a bound entry is equal to it, a different method is not.
    EventDelegate::Add(&list, EventDelegate(panel, "OnShown"));
    // Equality needs no lookup, so the return type of Answer plays no part here. The three entries
    // are the plain callback, OnShown and Answer.
    EventDelegate::Add(&list, EventDelegate(panel, "Answer"));
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(EventDelegateTest, AnEntryThatRemovesItselfRunsOnceAndTheNextStillRuns)
{
    EventDelegateList list;
    int self = 0, next = 0;
    // Declared before it is assigned so that the lambda can refer to it; by the time it runs, it
    // shares its callable with the copy in the list.
    EventDelegate::Callback remover;
    remover = EventDelegate::Callback(
        [&]
        {
            ++self;
            EventDelegate::Remove(&list, remover);
        });
    EventDelegate::Add(&list, remover);
    EventDelegate::Add(&list, EventDelegate::Callback([&] { ++next; }));
    EventDelegate::Execute(&list);
    EXPECT_EQ(self, 1);
    // Would stay 0 if the loop advanced after the first entry had removed itself.
    EXPECT_EQ(next, 1);
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(EventDelegateTest, UnresolvableEntriesLogAndCallNothing)
{
    Panel* panel = MakePanel();
    EventDelegate unknown(panel, "Nope");
    EXPECT_FALSE(unknown.Execute());
    // The second attempt must fail silently, which the single logged line below confirms.
    EXPECT_FALSE(unknown.Execute());
    EXPECT_EQ(CountLines("Could not find method 'Nope' on Panel"), 1);

    // A method with a result is found, reported and never called.
    EventDelegate answer(panel, "Answer");
    EXPECT_FALSE(answer.Execute());
    EXPECT_EQ(panel->count, 0);
    EXPECT_EQ(CountLines("Panel.Answer must have a 'void' return type."), 1);

    // An absent list takes nothing.
    EXPECT_EQ(EventDelegate::Add(nullptr, EventDelegate::Callback([] {})), nullptr);
    EXPECT_EQ(CountLines("Attempting to add a callback to a list that's null"), 1);
}

TEST_F(EventDelegateTest, NamedMethodsTakeTheirArgumentsFromParameters)
{
    Panel* panel = MakePanel();
    Panel* source = MakePanel();
    EventDelegate entry(panel, "SetTitle");
    // Must come before Parameters() is indexed: resolving the method is what sizes the arguments
    // to two.
    EXPECT_TRUE(entry.Valid());
    ASSERT_EQ(entry.Parameters().size(), 2u);
    EXPECT_EQ(entry.Parameters()[0].ExpectedType.name, "string");
    entry.Parameters()[0].SetValue(std::string("hp"));
    entry.Parameters()[1] = EventDelegate::Parameter(source, "Progress"); // a property of another component
    // Assigning a whole Parameter replaced the type that the lookup had filled in, so it is set
    // again.
    entry.Parameters()[1].ExpectedType = DelegateType::Of<float>();
    EXPECT_TRUE(entry.Execute());
    // The fixed "hp" and the 0.75 read from the other panel's Progress arrive as "hp" and 75.
    EXPECT_EQ(panel->title, "hp:75");

    // A value that does not convert is reported with both type lists.
    EventDelegate wrong(panel, "TakeFloat");
    ASSERT_TRUE(wrong.Valid());
    wrong.Parameters()[0].SetValue(std::string("x"));
    // True although the method did not run: the result tells that an invocation was attempted, and
    // the log tells that it failed.
    EXPECT_TRUE(wrong.Execute());
    EXPECT_EQ(CountLines("Error calling Panel.TakeFloat: "), 1);
    EXPECT_EQ(CountLines("\n  Expected: float\n  Received: string\n"), 1);
    // A value parameter without a value gets nothing.
    EventDelegate empty(panel, "TakeFloat");
    // Resolving gives the parameter its float type but no value, so the call receives an empty
    // value, reported as "void".
    ASSERT_TRUE(empty.Valid());
    EXPECT_TRUE(empty.Execute());
    EXPECT_EQ(CountLines("Received: void"), 1);
}

TEST_F(EventDelegateTest, MethodsAreSearchedAlongTheBases)
{
    BigPanel* panel = Engine::SceneObject::Create("big")->AddComponent<BigPanel>();
    EventDelegate grow(panel, "Grow");
    // BigPanel does not list OnShown itself; it is found because its list names Panel as the base.
    EventDelegate shown(panel, "OnShown");
    EXPECT_TRUE(grow.Execute());
    EXPECT_TRUE(shown.Execute());
    EXPECT_EQ(panel->grown, 1);
    EXPECT_EQ(panel->shown, 1);
}

TEST_F(EventDelegateTest, ABoundEntryOfADestroyedComponentIsNotCalled)
{
    Panel* panel = MakePanel();
    EventDelegate entry(panel, "OnShown");
    // Destroyed before the first lookup, so resolving finds no target and the entry has nothing to
    // call.
    Engine::Object::DestroyImmediate(panel->GetSceneObject());
    EXPECT_FALSE(entry.Execute());
    EXPECT_FALSE(entry.Valid());
}
