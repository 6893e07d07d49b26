// Encode and decode of a typical remote call (view id, method hash, three typed arguments) and of a
// join answer for a room of 60 actors, with allocations counted per message.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "net/room/wire/CustomTypesVectors.h"
#include "net/room/wire/Message.h"
#include "net/room/wire/MessageWriter.h"
#include "net/room/wire/NetSupport.h"
#include "net/room/wire/StreamBuffer.h"
#include "net/room/wire/TypedValueProtocol.h"
#include "net/room/wire/Utf16.h"

using namespace Corvid::Network;

namespace
{
Value Arguments()
{
    return Value(ObjectArray{{Value(CorvidVector3{1.5f, 0, -3}), Value(42), Value("jump")}});
}

void WriteRpc(MessageWriter& writer, StreamBuffer& typed, TypedValueProtocol& protocol, const Value& args,
              std::int32_t methodHash)
{
    writer.Write(std::int32_t{1001}); // view id
    writer.Write(std::int32_t{3});    // sender actor
    writer.Write(std::int32_t{123456});
    writer.Write(std::uint8_t{0});
    writer.Write(std::span<const std::int32_t>{});
    writer.Write(methodHash);
    typed.SetLength(0);
    protocol.Serialize(typed, args, true);
    writer.Write(typed.Used());
}

void CountAllocations(benchmark::State& state, std::size_t before)
{
    state.counters["allocs_per_msg"] = benchmark::Counter(static_cast<double>(Bench::Allocations() - before),
                                                          benchmark::Counter::kAvgIterations);
}

void RemoteCallEncode(benchmark::State& state)
{
    CustomTypesVectors::Register();
    TypedValueProtocol protocol;
    StreamBuffer typed(64);
    const Value args = Arguments();
    const std::int32_t hash = GetStableHashCode("RpcJump");
    auto writer = MessageWriter::Create();
    std::size_t before = 0;
    for (int warm = 0; warm < 2; ++warm)
    {
        writer->Clear();
        WriteRpc(*writer, typed, protocol, args, hash);
        auto frame = Message::Create(20, *writer)->ToBuffer();
    }
    before = Bench::Allocations();
    for (auto _ : state)
    {
        writer->Clear();
        WriteRpc(*writer, typed, protocol, args, hash);
        auto message = Message::Create(20, *writer);
        auto frame = message->ToBuffer();
        benchmark::DoNotOptimize(frame->Buffer());
    }
    CountAllocations(state, before);
}
BENCHMARK(RemoteCallEncode);

void RemoteCallDecode(benchmark::State& state)
{
    CustomTypesVectors::Register();
    TypedValueProtocol protocol;
    StreamBuffer typed(64);
    MessageWriter writer;
    WriteRpc(writer, typed, protocol, Arguments(), GetStableHashCode("RpcJump"));
    const auto frame = Message::Create(20, writer)->ToBuffer();
    const std::vector<std::uint8_t> bytes(frame->Span().begin(), frame->Span().end());
    Value args;
    std::vector<std::int32_t> targets;
    auto decode = [&]()
    {
        auto message = Message::Create(bytes, true);
        auto reader = message->GetReader();
        std::int32_t sum = reader.ReadInt32() + reader.ReadInt32() + reader.ReadInt32();
        sum += reader.ReadByte();
        reader.ReadInt32s(targets);
        sum += reader.ReadInt32();
        const auto typedBytes = reader.ReadBytesView();
        if (!reader.Ok() || !protocol.Deserialize(typedBytes, args))
        {
            std::abort();
        }
        return sum;
    };
    decode();
    decode();
    const std::size_t before = Bench::Allocations();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(decode());
    }
    CountAllocations(state, before);
}
BENCHMARK(RemoteCallDecode);

Value JoinAnswer()
{
    Dictionary answer;
    answer.type.codes[0] = TypedValueProtocol::GpType::Byte;
    auto add = [&answer](int key, Value v) {
        answer.entries.push_back({Value(static_cast<std::uint8_t>(key)), std::move(v)});
    };
    std::vector<std::int32_t> actors;
    Dictionary players;
    for (int i = 1; i <= 60; ++i)
    {
        actors.push_back(i);
        Dictionary props;
        props.entries.push_back({Value(std::uint8_t{255}), Value("player" + std::to_string(i))});
        props.entries.push_back({Value(std::uint8_t{253}), Value(std::to_string(100000 + i))});
        props.entries.push_back({Value("playerMode"), Value("client")});
        players.entries.push_back({Value(i), Value(props)});
    }
    Dictionary room;
    room.entries.push_back({Value(std::uint8_t{253}), Value(true)});
    room.entries.push_back({Value(std::uint8_t{244}), Value("wobbly")});
    room.entries.push_back({Value("curScn"), Value("Level03")});
    add(255, Value("WobblyRoom"));
    add(203, Value(1));
    add(254, Value(60));
    add(226, Value(std::uint16_t{60}));
    add(225, Value("100060"));
    add(252, Value(actors));
    add(248, Value(room));
    add(202, Value("0.0.0.0"));
    add(201, Value(0));
    add(249, Value(players));
    return Value(answer);
}

void JoinAnswerEncode(benchmark::State& state)
{
    const Value answer = JoinAnswer();
    std::vector<std::uint8_t> bytes;
    MessageWriter writer;
    const std::size_t before = Bench::Allocations();
    for (auto _ : state)
    {
        NetSupport::FromDictionaryToByteArray(answer, bytes);
        writer.Clear();
        writer.Write(bytes);
        auto frame = Message::Create(10, writer)->ToBuffer();
        benchmark::DoNotOptimize(frame->Buffer());
    }
    CountAllocations(state, before);
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(JoinAnswerEncode);

void JoinAnswerDecode(benchmark::State& state)
{
    std::vector<std::uint8_t> bytes;
    NetSupport::FromDictionaryToByteArray(JoinAnswer(), bytes);
    const std::size_t before = Bench::Allocations();
    for (auto _ : state)
    {
        Value answer;
        if (!NetSupport::FromByteArrayToDictionary(bytes, answer))
        {
            std::abort();
        }
        benchmark::DoNotOptimize(answer);
    }
    CountAllocations(state, before);
}
BENCHMARK(JoinAnswerDecode);
} // namespace

BENCHMARK_MAIN();
