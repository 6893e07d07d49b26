#include "framework/log/LogFileWriter.h"

#include <cstdio>

namespace FrameWork
{

LogFileWriter::LogFileWriter(std::string path) : _path(std::move(path)), _thread([this] { Run(); }) {}

LogFileWriter::~LogFileWriter()
{
    {
        std::lock_guard lock(_lock);
        _stop = true;
    }
    _wake.notify_all();
    _thread.join();
}

void LogFileWriter::Enqueue(std::string text)
{
    {
        std::lock_guard lock(_lock);
        _queue.push_back(std::move(text));
        ++_enqueued;
    }
    _wake.notify_one();
}

void LogFileWriter::Flush()
{
    std::unique_lock lock(_lock);
    const uint64_t target = _enqueued;
    _drained.wait(lock, [&] { return _written >= target; });
}

uint64_t LogFileWriter::FailedWrites() const
{
    std::lock_guard lock(_lock);
    return _failed;
}

void LogFileWriter::Run()
{
    std::deque<std::string> batch;
    std::unique_lock lock(_lock);
    for (;;)
    {
        _wake.wait(lock, [&] { return _stop || !_queue.empty(); });
        if (_queue.empty() && _stop)
            return;
        batch.swap(_queue);
        lock.unlock();

        bool ok = false;
        if (std::FILE* file = std::fopen(_path.c_str(), "ab"))
        {
            ok = true;
            for (const std::string& text : batch)
                ok = std::fwrite(text.data(), 1, text.size(), file) == text.size() && ok;
            ok = std::fclose(file) == 0 && ok;
        }
        const uint64_t count = batch.size();
        batch.clear();

        lock.lock();
        _written += count;
        if (!ok)
            _failed += count;
        _drained.notify_all();
    }
}

} // namespace FrameWork
