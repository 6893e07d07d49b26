#pragma once
// Appends lines to one file on a thread of its own, so that the thread that logs never waits for the
// disk. Each batch is appended and the file closed again. A batch that cannot be written is lost and
// counted; the writer thread never logs (that would feed the file it cannot write).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace FrameWork
{

class LogFileWriter
{
public:
    explicit LogFileWriter(std::string path);
    // Writes what is queued, then stops the thread.
    ~LogFileWriter();
    LogFileWriter(const LogFileWriter&) = delete;
    LogFileWriter& operator=(const LogFileWriter&) = delete;

    const std::string& Path() const { return _path; }
    void Enqueue(std::string text);
    // Waits until everything queued so far is on disk (or lost); for shutdown and tests.
    void Flush();
    uint64_t FailedWrites() const;

private:
    void Run();

    std::string _path;
    mutable std::mutex _lock;
    std::condition_variable _wake;
    std::condition_variable _drained;
    std::deque<std::string> _queue;
    uint64_t _enqueued = 0;
    uint64_t _written = 0;
    uint64_t _failed = 0;
    bool _stop = false;
    std::thread _thread;
};

} // namespace FrameWork
