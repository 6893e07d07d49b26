/*
 * Holds one unowned controller pointer, null until SetInstance stores one; passing null clears it
 * again.
 */
#include "match/common/IGameFlowController.h"

namespace Wobbly
{
namespace
{
IGameFlowController*& Registered()
{
    static IGameFlowController* controller = nullptr;
    return controller;
}
} // namespace

IGameFlowController* IGameFlowController::Instance()
{
    return Registered();
}

void IGameFlowController::SetInstance(IGameFlowController* controller)
{
    Registered() = controller;
}

} // namespace Wobbly
