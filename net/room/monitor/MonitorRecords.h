#pragma once

// The record kinds of the traffic monitor and the rows of its report.
#include <chrono>
#include <string>
#include <utility>

#include "framework/log/LogUtils.h"
#include "net/room/monitor/IRecord.h"
#include "net/room/wire/Message.h"

namespace Corvid::Network
{

// A message sent or received.
class MessageRecord final : public IRecord
{
public:
    std::string key;
    int size = 0;
    FrameWork::LocalDateTime timestamp;
    Corvid::Network::SendMode sendMode = Corvid::Network::SendMode::Unreliable;

    MessageRecord() = default;
    MessageRecord(std::string key_, int size_, FrameWork::LocalDateTime timestamp_,
                  Corvid::Network::SendMode mode)
        : key(std::move(key_)), size(size_), timestamp(timestamp_), sendMode(mode)
    {
    }
    const std::string& GetRecordKey() const override { return key; }
    int GetSize() const override { return size; }
};

// A remote call sent.
class RPCRecord final : public IRecord
{
public:
    std::string key;
    int size = 0;
    FrameWork::LocalDateTime timestamp;

    RPCRecord() = default;
    RPCRecord(std::string key_, int size_, FrameWork::LocalDateTime timestamp_)
        : key(std::move(key_)), size(size_), timestamp(timestamp_)
    {
    }
    const std::string& GetRecordKey() const override { return key; }
    int GetSize() const override { return size; }
};

// One observed component serialised: its bytes and how long it took.
class SerializationRecord final : public IRecord
{
public:
    std::string key;
    int size = 0;
    FrameWork::LocalDateTime startTime;
    std::chrono::duration<double> processTimeSpan{0};

    SerializationRecord() = default;
    SerializationRecord(std::string key_, int size_, FrameWork::LocalDateTime startTime_,
                        std::chrono::duration<double> processTimeSpan_)
        : key(std::move(key_)), size(size_), startTime(startTime_), processTimeSpan(processTimeSpan_)
    {
    }
    const std::string& GetRecordKey() const override { return key; }
    int GetSize() const override { return size; }
};

// One row of the report.
struct MonitorRecord
{
    std::string key;
    float speed = 0; // kilobytes per second
    int count = 0;
};

} // namespace Corvid::Network
