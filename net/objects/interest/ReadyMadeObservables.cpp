/*
 * Enters the ready-made views, the cull region and both interest handles in the component
 * registry, each under its class's own TypeName, the string a template has to give as "type".
 */
#include "net/objects/interest/ReadyMadeObservables.h"

#include "engine/assets/ComponentRegistry.h"
#include "net/objects/interest/AOIHandle.h"
#include "net/objects/interest/CullRegion.h"
#include "net/objects/views/CorvidAnimatorView.h"
#include "net/objects/views/CorvidPredictingTransformView.h"
#include "net/objects/views/CorvidTransformView.h"

namespace Corvid::Network
{

// Call it before loading templates or scenes that name one of these types.
void RegisterReadyMadeObservables()
{
    Engine::ComponentRegistry::Register<CorvidTransformView>(CorvidTransformView::TypeName);
    Engine::ComponentRegistry::Register<CorvidPredictingTransformView>(
        CorvidPredictingTransformView::TypeName);
    Engine::ComponentRegistry::Register<CorvidAnimatorView>(CorvidAnimatorView::TypeName);
    Engine::ComponentRegistry::Register<CullRegion>(CullRegion::TypeName);
    Engine::ComponentRegistry::Register<AOIHandle>(AOIHandle::TypeName);
    Engine::ComponentRegistry::Register<AOIHandleRegion>(AOIHandleRegion::TypeName);
}

} // namespace Corvid::Network
