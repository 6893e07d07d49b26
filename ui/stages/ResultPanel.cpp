/*
 * Turns a level's standings into a filled panel: Show writes the texts, switches the outcome
 * objects, hands one standings row to each visible ResultRow and then restarts the tweens. The
 * component's own object is the switch that Hide turns off, while Panel is a separate reference
 * used for the tweens. Label and object references may be unset, since the two small helpers skip
 * an empty one. A second Show overwrites what the first one wrote.
 */
#include "ui/stages/ResultPanel.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "framework/text/StringFormat.h"
#include "ui/toolkit/InterfaceComponents.h"

namespace Wobbly
{

namespace
{
void SetPanelText(const Engine::Ref<Engine::LabelBase>& label, std::string_view text)
{
    if (Engine::LabelBase* l = label.Get())
        l->SetText(text);
}

void ShowPanelPart(const Engine::Ref<Engine::SceneObject>& object, bool shown)
{
    if (Engine::SceneObject* o = object.Get())
        o->SetActive(shown);
}

const StandingRow* OwnStandingRow(const LevelStandings& standings)
{
    for (const StandingRow& row : standings.rows)
        if (row.own)
            return &row;
    return nullptr;
}
} // namespace

void ResultRow::Show(const StandingRow& row)
{
    SetPanelText(Rank, FrameWork::Format("{0}", row.rank));
    // A player's name shows as written, markup included.
    SetPanelText(Name, Engine::TextMarkup::Escape(row.name));
    SetPanelText(Score, row.score);
    ShowPanelPart(Mine, row.own);
}

void ResultRow::Fields(Engine::FieldVisitor& f)
{
    f.Field("Rank", Rank);
    f.Field("Name", Name);
    f.Field("Score", Score);
    f.Field("Mine", Mine);
}

void ResultPanel::Show(const LevelStandings& standings)
{
    GetSceneObject()->SetActive(true);
    SetPanelText(Level, FrameWork::Format("{0}", standings.level));
    const int32_t rank = standings.ownRank;
    // A rank of zero or less means no place: the label shows a dash and the suffix is emptied, so
    // that none stays from an earlier Show.
    SetPanelText(Rank, rank > 0 ? FrameWork::Format("{0}", rank) : std::string("-"));
    SetPanelText(RankSuffix, rank > 0 ? OrdinalSuffix(rank) : "");
    const StandingRow* own = OwnStandingRow(standings);
    // A team result shows score and gain, such as 15 (+5), or nothing without an own row; other
    // kinds show the number of rows, such as /8.
    if (standings.kind == ResultKind::Team)
        SetPanelText(Detail, own != nullptr ? FrameWork::Format("{0} (+{1})", own->score, own->added)
                                            : std::string());
    else
        SetPanelText(Detail, FrameWork::Format("/{0}", standings.rows.size()));
    ShowPanelPart(Qualified, standings.outcome == ResultOutcome::Qualified);
    ShowPanelPart(Eliminated, standings.outcome == ResultOutcome::Eliminated);
    ShowPanelPart(Out, standings.outcome == ResultOutcome::Out);
    ShowPanelPart(Winner, standings.outcome == ResultOutcome::Winner);
    ShowPanelPart(Lost, standings.outcome == ResultOutcome::Lost);

    // With 5 row objects and 8 standings all 5 are filled, and an own rank of 7 then replaces the
    // last; with 3 standings the last two objects are switched off.
    const size_t shown = std::min(Rows.size(), standings.rows.size());
    for (size_t i = 0; i < Rows.size(); ++i)
        if (ResultRow* row = Rows[i].Get())
        {
            row->GetSceneObject()->SetActive(i < shown);
            if (i < shown)
                row->Show(standings.rows[i]);
        }
    // The own row below the list takes its last place.
    if (own != nullptr && shown > 0 && own->rank > static_cast<int32_t>(shown))
        if (ResultRow* last = Rows[shown - 1].Get())
            last->Show(*own);

    // Texts and rows are already filled here, so without this reference the data still shows, just
    // without tweens.
    Engine::SceneObject* panel = Panel.Get();
    if (panel == nullptr)
        return;
    panel->SetActive(true);
    if (FrameWork::PanelTweenContainer* tweens = panel->GetComponent<FrameWork::PanelTweenContainer>())
    {
        tweens->ResetTween();
        tweens->PlayTweens(true);
    }
}

void ResultPanel::Hide()
{
    GetSceneObject()->SetActive(false);
}

bool ResultPanel::Shown() const
{
    return GetSceneObject()->ActiveInHierarchy();
}

void ResultPanel::Fields(Engine::FieldVisitor& f)
{
    f.Field("Panel", Panel);
    f.Field("Level", Level);
    f.Field("Rank", Rank);
    f.Field("RankSuffix", RankSuffix);
    f.Field("Detail", Detail);
    f.Field("Qualified", Qualified);
    f.Field("Eliminated", Eliminated);
    f.Field("Out", Out);
    f.Field("Winner", Winner);
    f.Field("Lost", Lost);
    f.Field("Rows", Rows);
}

} // namespace Wobbly
