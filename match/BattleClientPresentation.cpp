/*
 * Holds the process's one presentation pointer without owning it; it stays null until a
 * presentation registers.
 */
#include "match/BattleClientPresentation.h"

namespace Wobbly
{
namespace
{
IBattleClientPresentation* gPresentation = nullptr;
}

IBattleClientPresentation* IBattleClientPresentation::Current()
{
    return gPresentation;
}

void IBattleClientPresentation::SetCurrent(IBattleClientPresentation* presentation)
{
    gPresentation = presentation;
}

} // namespace Wobbly
