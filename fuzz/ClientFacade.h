#pragma once
// Shared by the targets that drive the phone's room client: the network facade of the process, and
// networked views whose observed components read every kind of value (numbers, text, byte arrays,
// vectors, rotations) or carry the transform and animator views.
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/assets/JsonFieldReader.h"
#include "engine/loop/Runtime.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/services/Log.h"
#include "net/objects/facade/CorvidNetwork.h"
#include "net/objects/views/CorvidAnimatorView.h"
#include "net/objects/views/CorvidNetworkView.h"
#include "net/objects/views/CorvidPredictingTransformView.h"
#include "net/objects/views/CorvidStream.h"
#include "net/objects/views/CorvidTransformView.h"
#include "net/objects/views/ICorvidObservable.h"
#include "net/room/callbacks/IInRoomCallbacks.h"
#include "net/room/client/NetworkingClient.h"
#include "net/room/protocol/OperationCode.h"
#include "net/room/wire/Message.h"

namespace FuzzSupport
{

using namespace Corvid::Network;

class NumberReader final : public Engine::Component, public ICorvidObservable
{
public:
    void OnCorvidSerializeView(CorvidWriter&, const CorvidMessageInfo&) override {}
    void OnCorvidDeserializeView(CorvidReader& reader, const CorvidMessageInfo&) override
    {
        i = reader.ReadInt32();
        f = reader.ReadSingle();
        flag = reader.ReadBoolean();
        b = reader.ReadByte();
        s = reader.ReadInt16();
        d = reader.ReadDouble();
        l = reader.ReadInt64();
        c = reader.ReadChar();
    }
    std::int32_t i = 0;
    float f = 0;
    bool flag = false;
    std::uint8_t b = 0;
    std::int16_t s = 0;
    double d = 0;
    std::int64_t l = 0;
    char16_t c = 0;
};

class TextReader final : public Engine::Component, public ICorvidObservable
{
public:
    void OnCorvidSerializeView(CorvidWriter&, const CorvidMessageInfo&) override {}
    void OnCorvidDeserializeView(CorvidReader& reader, const CorvidMessageInfo&) override
    {
        reader.ReadString(text);
        reader.ReadBytes(bytes);
    }
    std::string text;
    std::vector<std::uint8_t> bytes;
};

class SpaceReader final : public Engine::Component, public ICorvidObservable
{
public:
    void OnCorvidSerializeView(CorvidWriter&, const CorvidMessageInfo&) override {}
    void OnCorvidDeserializeView(CorvidReader& reader, const CorvidMessageInfo&) override
    {
        flat = reader.ReadVec2();
        position = reader.ReadVec3();
        rotation = reader.ReadQuaternion();
    }
    Engine::Vector2 flat;
    Engine::Vector3 position;
    Engine::Quaternion rotation;
};

// Takes whatever is left of the body.
class RestReader final : public Engine::Component, public ICorvidObservable
{
public:
    void OnCorvidSerializeView(CorvidWriter&, const CorvidMessageInfo&) override {}
    void OnCorvidDeserializeView(CorvidReader& reader, const CorvidMessageInfo&) override
    {
        while (reader.HasValue() && reader.Ok())
        {
            sum += reader.ReadByte();
        }
    }
    std::uint32_t sum = 0;
};

// An animator with one layer and a parameter of every type, for the animator view to replicate.
inline void AddAnimator(Engine::SceneObject& object)
{
    auto controller = std::make_shared<Engine::AnimatorController>();
    const std::pair<const char*, Engine::AnimatorControllerParameterType> parameters[] = {
        {"speed", Engine::AnimatorControllerParameterType::Float},
        {"count", Engine::AnimatorControllerParameterType::Int},
        {"grounded", Engine::AnimatorControllerParameterType::Bool},
        {"jump", Engine::AnimatorControllerParameterType::Trigger}};
    for (const auto& [name, type] : parameters)
    {
        Engine::AnimatorControllerParameter& parameter = controller->parameters.emplace_back();
        parameter.name = name;
        parameter.type = type;
    }
    Engine::AnimatorControllerLayer& layer = controller->layers.emplace_back();
    layer.name = "Base";
    layer.defaultState = "Idle";
    layer.states.emplace_back().name = "Idle";
    Engine::LoadErrors errors("fuzz");
    controller->Prepare(errors);
    object.AddComponent<Engine::Animator>()->SetController(controller);
}

inline std::vector<Engine::SceneObject*> g_posed;

template <class... Observed> void AddView(std::int32_t viewId, std::int32_t prefix, bool animated = false)
{
    Engine::SceneObject* object = Engine::SceneObject::Create("Fuzzed");
    if (animated)
    {
        AddAnimator(*object);
    }
    auto* view = object->AddComponent<CorvidNetworkView>();
    (view->ObservedComponents.emplace_back(object->AddComponent<Observed>()), ...);
    if (prefix >= 0)
    {
        view->SetPrefix(prefix);
    }
    view->SetViewID(viewId);
    view->SetIsMine(false);
    if (auto* animatorView = object->GetComponent<CorvidAnimatorView>())
    {
        animatorView->RuntimeAutoSetup();
    }
    if (object->GetComponent<CorvidTransformView>())
    {
        g_posed.push_back(object);
    }
    if (auto* predicting = object->GetComponent<CorvidPredictingTransformView>())
    {
        predicting->m_SynchronizeScale = true;
    }
}

// The facade, its room client, and the views of the view-update target: a view per reader kind, one
// with a level prefix, and two with the transform and animator views. Call once, from
// LLVMFuzzerInitialize.
inline void StartClientFacade()
{
    Engine::Log::SetEchoToStderr(false);
    Engine::Runtime::Reset();
    CorvidNetwork::State();
    AddView<NumberReader>(20001, -1);
    AddView<TextReader, SpaceReader>(20002, -1);
    AddView<SpaceReader, NumberReader, TextReader>(20003, 3);
    AddView<NumberReader, RestReader>(20004, -1);
    AddView<>(20005, -1);
    AddView<TextReader, NumberReader>(1, 0);
    AddView<CorvidTransformView, CorvidPredictingTransformView, CorvidAnimatorView>(20006, -1, true);
    AddView<CorvidAnimatorView, CorvidTransformView>(20007, -1, true);
}

// Copies follow what they took; nothing they took may turn their pose non-finite.
inline bool PosesFinite()
{
    for (Engine::SceneObject* object : g_posed)
    {
        const Engine::Vector3 p = object->GetTransform()->Position();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;
    }
    return true;
}

} // namespace FuzzSupport
