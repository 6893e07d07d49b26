/*
 * Compiled in one of two forms chosen by CORVID_DEV_TOOLS: either a debug object that survives
 * scene loads is built for the role, or a function with the same signature just returns null.
 */
#include "apps/common/DevelopmentTools.h"

#include "engine/scene/SceneObject.h"

#if CORVID_DEV_TOOLS
#include "match/debug/DebugTools.h"
#include "match/tools/DevelopmentToolComponents.h"
#endif

namespace Wobbly
{

#if CORVID_DEV_TOOLS
Engine::SceneObject* StartDevelopmentTools(RuntimeType role)
{
    RegisterDevelopmentToolComponents();
    Engine::SceneObject* debug = Engine::SceneObject::Create("DebugManager");
    Engine::Object::KeepAcrossLoads(debug);
    AddDebugTools(debug, role);
    return debug;
}
#else
Engine::SceneObject* StartDevelopmentTools(RuntimeType)
{
    return nullptr;
}
#endif

} // namespace Wobbly
