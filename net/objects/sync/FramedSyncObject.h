#pragma once
// A synchronised component that keeps a ring of typed frames, one per frame id plus a scratch slot,
// and turns received frames into snapshot and target frames, reconstructing missing ones.
#include "engine/services/Log.h"
#include "net/objects/sync/ConnectionTickManager.h"
#include "net/objects/sync/FrameBase.h"
#include "net/objects/sync/NetMaster.h"
#include "net/objects/sync/NetObject.h"
#include "net/objects/sync/SyncObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Corvid::Network
{

template <class TFrame> class FramedSyncObject : public SyncObject, public IOnSnapshot, public IOnInterpolate
{
    static_assert(std::is_base_of_v<FrameBase, TFrame>, "frames derive from FrameBase");

public:
    std::vector<std::unique_ptr<TFrame>> frames;
    TFrame* prevFrame = nullptr;
    TFrame* snapFrame = nullptr;
    TFrame* targFrame = nullptr;
    TFrame* offtickFrame = nullptr;
    bool hadInitialSnapshot = false;

    void OnNetCreated() override
    {
        SyncObject::OnNetCreated();
        const int32_t maxKeyframes = netObj != nullptr && netObj->Master() != nullptr
                                         ? netObj->Master()->Settings().MaxKeyframes
                                         : FrameCount() / 3;
        if (keyframeRate > maxKeyframes)
        {
            keyframeRate = maxKeyframes;
            Engine::Log::Warning(GetName() + "/" + TypeName() +
                                 " keyframe setting exceeds max allowed for the current TickEngineSettings"
                                 ".frameCount setting. Reducing to " +
                                 std::to_string(maxKeyframes));
        }
        PopulateFrames();
        offtickFrame = frames.back().get();
    }

    void OnAuthorityChanged(bool isMine, bool controllerChanged) override
    {
        SyncObject::OnAuthorityChanged(isMine, controllerChanged);
        if (!controllerChanged || netObj == nullptr)
            return;
        const int32_t controller = ControllerActorNr();
        const int32_t F = static_cast<int32_t>(frames.size()) - 1;
        for (int32_t i = 0; i < F; ++i)
            if (netObj->OriginHistory(i) != controller)
                frames[static_cast<size_t>(i)]->Clear();
    }

    void OnPostDisable() override
    {
        SyncObject::OnPostDisable();
        hadInitialSnapshot = false;
    }

    bool OnSnapshot(int32_t prevFrameId, int32_t snapFrameId, int32_t targFrameId, bool prevIsValid,
                    bool snapIsValid, bool targIsValid) override
    {
        (void)prevIsValid;
        if (!IsActiveAndEnabled() || frames.empty())
            return false;
        const int32_t F = static_cast<int32_t>(frames.size()) - 1;
        prevFrame = frames[static_cast<size_t>(prevFrameId)].get();
        snapFrame = frames[static_cast<size_t>(snapFrameId)].get();
        if (targFrameId < 0 || targFrameId >= F)
        {
            Engine::Log::Error("BAD FRAME ID " + std::to_string(targFrameId));
            return false;
        }
        targFrame = frames[static_cast<size_t>(targFrameId)].get();
        frames[static_cast<size_t>((snapFrameId + F / 2) % F)]->Clear();

        if (!targIsValid)
        {
            if (AllowReconstructionOfEmpty() &&
                (snapIsValid || snapFrame->content == FrameContents::Extrapolated ||
                 snapFrame->content == FrameContents::Complete))
                ConstructMissingFrame(*prevFrame, *snapFrame, *targFrame);
            else
                targFrame->content = FrameContents::Empty;
        }
        else if (targFrame->content == FrameContents::NoChange)
        {
            targFrame->CopyFrom(*snapFrame);
        }
        else if (targFrame->content == FrameContents::Partial)
        {
            if (AllowReconstructionOfPartial())
                ReconstructIncompleteFrame();
        }
        else if (targFrame->content == FrameContents::Empty)
        {
            if (AllowReconstructionOfEmpty())
                ReconstructEmptyFrame();
        }

        if (_readyState != ReadyStateEnum::Ready && snapFrame->content == FrameContents::Complete)
        {
            InitialCompleteSnapshot(*snapFrame);
            SetReadyState(ReadyStateEnum::Ready);
        }
        ApplySnapshot(*snapFrame, *targFrame, snapIsValid, targIsValid);
        return true;
    }

    bool OnInterpolate(int32_t snapFrameId, int32_t targFrameId, float t) override
    {
        (void)snapFrameId, (void)targFrameId, (void)t;
        return AllowInterpolation() && IsActiveAndEnabled() && !IsMine();
    }

protected:
    virtual void PopulateFrames()
    {
        const int32_t F = FrameCount();
        frames.clear();
        frames.reserve(static_cast<size_t>(F + 1));
        for (int32_t i = 0; i <= F; ++i)
        {
            frames.push_back(std::make_unique<TFrame>());
            frames.back()->frameId = i;
        }
    }
    virtual void InitialCompleteSnapshot(TFrame& frame) { (void)frame; }
    virtual void ApplySnapshot(TFrame& snapshot, TFrame& target, bool snapIsValid, bool targIsValid)
    {
        (void)snapshot, (void)target, (void)snapIsValid, (void)targIsValid;
    }
    virtual bool AllowInterpolation() const { return true; }
    virtual bool AllowReconstructionOfEmpty() const { return true; }
    virtual bool AllowReconstructionOfPartial() const { return true; }

    virtual void ReconstructEmptyFrame()
    {
        if (snapFrame->content == FrameContents::Extrapolated ||
            snapFrame->content == FrameContents::Complete)
        {
            targFrame->content = FrameContents::Extrapolated;
            targFrame->CopyFrom(*snapFrame);
        }
        else
        {
            targFrame->content = FrameContents::Empty;
        }
    }
    virtual void ReconstructIncompleteFrame()
    {
        targFrame->CopyFrom(*snapFrame);
        targFrame->content = FrameContents::Partial;
    }
    virtual void ConstructMissingFrame(TFrame& prev, TFrame& snap, TFrame& targ)
    {
        if (snap.content == FrameContents::Empty)
        {
            targ.content = FrameContents::Empty;
            return;
        }
        NetMaster* master = netObj != nullptr ? netObj->Master() : nullptr;
        ConnectionTickManager* connections = master != nullptr ? master->Connections() : nullptr;
        if (connections == nullptr || connections->GetOffsets(ControllerActorNr()) == nullptr)
            Engine::Log::Error("CONN " + std::to_string(ControllerActorNr()) +
                               " NOT ESTABLISHED IN TICK MANAGER YET.");
        const int32_t F = static_cast<int32_t>(frames.size()) - 1;
        for (int32_t n = 2; n <= 3; ++n)
        {
            const int32_t id = (targ.frameId + n) % F;
            TFrame& future = *frames[static_cast<size_t>(id)];
            if (netObj != nullptr && netObj->FrameValidMask().Get(id) &&
                future.content == FrameContents::Complete)
            {
                InterpolateFrame(targ, snap, future, 1.0f / static_cast<float>(n));
                if (targ.content != FrameContents::Empty)
                    return;
            }
        }
        targ.content = FrameContents::Empty;
        ExtrapolateFrame(prev, snap, targ);
    }
    virtual void InterpolateFrame(TFrame& targ, TFrame& start, TFrame& end, float t)
    {
        (void)start, (void)end, (void)t;
        targ.Clear();
    }
    virtual void ExtrapolateFrame(TFrame& prev, TFrame& snap, TFrame& targ)
    {
        (void)prev, (void)snap;
        targ.Clear();
    }

private:
    std::string TypeName() const
    {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
        std::string name = status == 0 && demangled != nullptr ? demangled : typeid(*this).name();
        std::free(demangled);
        const size_t colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }
};

} // namespace Corvid::Network
