#pragma once
// The remote-callable methods of one component class, declared once inside the class:
//
//     class Door : public NetworkViewBehaviour
//     {
//         void RpcOpenClient(std::int32_t by, const std::string& reason);
//         void CmdKnockCommand();
//     public:
//         CORVID_RPC_CLASS(Door, NetworkViewBehaviour, CORVID_RPC(RpcOpenClient),
//         CORVID_RPC(CmdKnockCommand))
//     };
//
// The list holds the class's own methods in declaration order, then those of the named base (which
// declares its own list, or is RpcNoBase). Overloads are listed with CORVID_RPC_OVERLOAD(Name, (Args...)).
//
// A method's direction follows its name (Rpc...Client and TargetRpc...Target only from the server,
// Cmd... a client request). A name outside the patterns declares it in its entry:
//
//         CORVID_RPC_SERVER_ONLY(AttackedByCatch_All)        sent only by the server
//         CORVID_RPC_COMMAND(RequestQuitEliminateDataServer) a client request for the view's owner
//         CORVID_RPC_TARGET_ONLY(PlayerConfigChanged)         sent only by the server, to one client
//
// Every receiver and the room plug-in's relay honour the declaration.
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "net/objects/facade/IRpcCallable.h"
#include "net/objects/facade/RpcMethod.h"

namespace Corvid::Network
{

class RpcClassMethods
{
public:
    RpcClassMethods(std::string className, const RpcClassMethods* base, std::initializer_list<RpcMethod> own);

    const std::string& ClassName() const { return _className; }
    const std::vector<RpcMethod>& Methods() const { return _methods; }

private:
    std::string _className;
    std::vector<RpcMethod> _methods;
};

// Every class that declares its list, entered before main runs, so that the server knows all method
// names before any call arrives. Each object file that includes the class's definition enters it
// (an inline variable, initialised before main by GCC and Clang), so a program holds exactly the
// classes whose header one of its linked object files includes: every class it creates, registers
// or derives from, even from a static library.
class RpcClassRegistry
{
public:
    using TableFunction = const RpcClassMethods& (*)();
    static bool Add(TableFunction table);
    static std::span<const TableFunction> All();
};

// The base of a class whose bases declare no remote-callable methods.
struct RpcNoBase
{
    static const RpcClassMethods& CorvidRpcClassTable();
};

} // namespace Corvid::Network

#define CORVID_RPC_CLASS(Self, Base, ...)                                                                    \
    static const ::Corvid::Network::RpcClassMethods& CorvidRpcClassTable()                                   \
    {                                                                                                        \
        using CorvidRpcSelf [[maybe_unused]] = Self;                                                         \
        static const ::Corvid::Network::RpcClassMethods table(#Self, &Base::CorvidRpcClassTable(),           \
                                                              {__VA_ARGS__});                                \
        return table;                                                                                        \
    }                                                                                                        \
    const ::Corvid::Network::RpcClassMethods& CorvidRpcMethods() const override                              \
    {                                                                                                        \
        return CorvidRpcClassTable();                                                                        \
    }                                                                                                        \
    static inline const bool corvidRpcClassListed =                                                          \
        ::Corvid::Network::RpcClassRegistry::Add(&Self::CorvidRpcClassTable);

#define CORVID_RPC(Name) ::Corvid::Network::RpcMethod::Of<&CorvidRpcSelf::Name>(#Name)
#define CORVID_RPC_SERVER_ONLY(Name)                                                                         \
    ::Corvid::Network::RpcMethod::Of<&CorvidRpcSelf::Name>(#Name, ::Corvid::Network::RpcDirection::ClientRpc)
#define CORVID_RPC_TARGET_ONLY(Name)                                                                         \
    ::Corvid::Network::RpcMethod::Of<&CorvidRpcSelf::Name>(#Name, ::Corvid::Network::RpcDirection::TargetRpc)
#define CORVID_RPC_COMMAND(Name)                                                                             \
    ::Corvid::Network::RpcMethod::Of<&CorvidRpcSelf::Name>(#Name, ::Corvid::Network::RpcDirection::Command)
#define CORVID_RPC_OVERLOAD(Name, Arguments)                                                                 \
    ::Corvid::Network::RpcMethod::Of<static_cast<void(CorvidRpcSelf::*) Arguments>(&CorvidRpcSelf::Name)>(   \
        #Name)
