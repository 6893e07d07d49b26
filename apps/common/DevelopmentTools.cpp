#include "apps/common/DevelopmentTools.h"

#include "engine/scene/SceneObject.h"

#if CORVID_DEV_TOOLS
#include "match/tools/DevelopmentToolComponents.h"
#include "match/tools/MessageSpy.h"
#include "match/tools/PlayerSpy.h"
#include "match/tools/ServerCommand.h"
#endif

namespace Wobbly
{

#if CORVID_DEV_TOOLS
Engine::SceneObject* StartDevelopmentTools(RuntimeType role)
{
    RegisterDevelopmentToolComponents();
    Engine::SceneObject* debug = Engine::SceneObject::Create("DebugManager");
    Engine::Object::KeepAcrossLoads(debug);
    if (role != RuntimeType::server)
    {
        debug->AddComponent<MessageSpy>();
        debug->AddComponent<PlayerSpy>();
    }
    if (role != RuntimeType::client)
        debug->AddComponent<ServerCommand>();
    return debug;
}
#else
Engine::SceneObject* StartDevelopmentTools(RuntimeType)
{
    return nullptr;
}
#endif

} // namespace Wobbly
