#pragma once
// A load that advances on the main thread, one step per drain of the main-thread queue (so one step
// per frame under the loop). Its timing is therefore the same on every run. Wait runs the remaining
// steps at once on the calling thread. Completion callbacks run exactly once, on the main thread,
// when the last step ends, whether that happens in a drain or in Wait.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation>
{
public:
    // Each step runs once; a step that calls SetFailed ends the operation.
    using Step = std::function<void(AsyncOperation&)>;
    using Completion = std::function<void(AsyncOperation&)>;

    // Queues the first step on the main-thread queue.
    static std::shared_ptr<AsyncOperation> Start(std::vector<Step> steps);
    // An operation that is already finished; callbacks added later run at once.
    static std::shared_ptr<AsyncOperation> Finished(bool succeeded, std::string error = {});

    bool IsDone() const { return done_; }
    bool Succeeded() const { return done_ && succeeded_; }
    const std::string& Error() const { return error_; }
    // 0 to 1; 1 once done.
    float Progress() const { return done_ ? 1.0f : progress_; }

    // Runs at completion, or at once when already done.
    void OnCompleted(Completion callback);
    void Wait();

    // For steps.
    void SetProgress(float progress) { progress_ = progress; }
    void SetFailed(std::string error);

private:
    AsyncOperation() = default;
    void Schedule();
    void RunStep();
    void Complete();

    std::vector<Step> steps_;
    size_t next_ = 0;
    bool done_ = false;
    bool succeeded_ = true;
    bool running_ = false;
    float progress_ = 0.0f;
    std::string error_;
    std::vector<Completion> callbacks_;
};

} // namespace Engine
