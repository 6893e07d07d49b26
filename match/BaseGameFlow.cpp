/*
 * Setting the state already held returns early, so the listener hears real changes only.
 */
#include "match/BaseGameFlow.h"

namespace Wobbly
{

void BaseGameFlow::SetState(GameState state)
{
    if (state == _state)
        return;
    if (_onServerStateChanged)
        _onServerStateChanged(state);
    _state = state;
}

} // namespace Wobbly
