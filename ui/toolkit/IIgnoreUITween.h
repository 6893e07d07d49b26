#pragma once
// A panel component that implements this keeps its own show and hide animation: the interface's show
// and hide animations leave the tweeners on its object out.
namespace FrameWork::Tween
{

class IIgnoreUITween
{
public:
    virtual ~IIgnoreUITween() = default;
};

} // namespace FrameWork::Tween
