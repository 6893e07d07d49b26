#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "net/room/wire/NetSupport.h"
#include "net/room/wire/NrbfReader.h"
#include "net/room/wire/NrbfTestGraphs.h"
#include "net/room/wire/NrbfWriter.h"

using namespace Corvid::Network;

namespace
{
std::filesystem::path TestData(const char* name)
{
    const char* root = std::getenv("CORVID_SOURCE_DIR");
    return std::filesystem::path(root ? root : ".") / "net/room/wire/testdata" / name;
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> Serialize(const Value& v)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(NrbfWriter::Serialize(v, bytes, &error)) << error;
    return bytes;
}
} // namespace

TEST(Nrbf, ReadsGraphsWrittenByTheStandardFormatter)
{
    for (const auto& [file, expected] :
         {std::pair{"all_kinds.bin", Testing::AllKinds()},
          std::pair{"empty.bin", Value(Testing::ByteKeyed())}, std::pair{"single.bin", Testing::Single()}})
    {
        const auto bytes = ReadFile(TestData(file));
        ASSERT_FALSE(bytes.empty()) << file;
        Value read;
        std::string error;
        ASSERT_TRUE(NetSupport::FromByteArrayToDictionary(bytes, read, &error)) << file << ": " << error;
        EXPECT_EQ(read, expected) << file << ": " << NetSupport::DictionaryToString(read, true);
    }
}

TEST(Nrbf, WritesTheSameBytesAsTheStandardFormatterForSimpleDictionaries)
{
    EXPECT_EQ(Serialize(Value(Testing::ByteKeyed())), ReadFile(TestData("empty.bin")));
    EXPECT_EQ(Serialize(Testing::Single()), ReadFile(TestData("single.bin")));
}

TEST(Nrbf, RoundTripsEveryValueKind)
{
    Dictionary deep = Testing::ObjectKeyed();
    Value inner = Value(Testing::ObjectKeyed());
    for (int i = 0; i < 5; ++i)
    {
        Dictionary wrap = Testing::ObjectKeyed();
        wrap.entries.push_back({Value(i), inner});
        inner = Value(wrap);
    }
    TypedArray floats;
    floats.elementCode = 'f';
    floats.items = {Value(1.0f), Value(-2.5f)};
    TypedArray unsignedInts;
    unsignedInts.items = {Value(std::uint32_t{1}), Value(std::uint32_t{0xFFFFFFFF})};
    for (const Value& v : {Testing::AllKinds(), Testing::Single(), inner, Value(floats), Value(unsignedInts),
                           Value(std::vector<std::int32_t>{}), Value(std::vector<std::string>{"x"}),
                           Testing::GameMode(3), Value(std::string(1000, 'q'))})
    {
        Value back;
        std::string error;
        ASSERT_TRUE(NrbfReader::Deserialize(Serialize(v), back, &error)) << error;
        EXPECT_EQ(back, v) << NetSupport::DictionaryToString(v, true);
    }
}

TEST(Nrbf, WriterRefusesWhatTheFormatCannotCarry)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(NrbfWriter::Serialize(Value(), bytes, &error));
    EXPECT_EQ(error, "Object Graph cannot be null.");
    Dictionary d = Testing::ByteKeyed();
    d.entries.push_back({Value(std::uint8_t{1}), Value(CorvidVector3{1, 2, 3})});
    EXPECT_FALSE(NrbfWriter::Serialize(Value(d), bytes));
    Dictionary wrongKey = Testing::ByteKeyed();
    wrongKey.entries.push_back({Value(1), Value(1)});
    EXPECT_FALSE(NrbfWriter::Serialize(Value(wrongKey), bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(Nrbf, EveryTruncationOfAValidGraphIsRefused)
{
    const auto bytes = Serialize(Testing::AllKinds());
    for (std::size_t n = 0; n < bytes.size(); ++n)
    {
        Value out;
        EXPECT_FALSE(NrbfReader::Deserialize(std::span(bytes.data(), n), out)) << n;
        EXPECT_TRUE(out.IsNull());
    }
}

namespace
{
// A small graph builder for hostile inputs.
struct Graph
{
    std::vector<std::uint8_t> b;
    Graph& U8(std::uint8_t v)
    {
        b.push_back(v);
        return *this;
    }
    Graph& I32(std::int32_t v)
    {
        for (int i = 0; i < 4; ++i)
        {
            b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        }
        return *this;
    }
    Graph& Str(std::string_view s)
    {
        U8(static_cast<std::uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Graph& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Graph& End() { return U8(11); }
};

Graph ObjectArrayWith(std::int32_t length, const std::function<void(Graph&)>& body)
{
    Graph g;
    g.Header().U8(16).I32(1).I32(length);
    body(g);
    return g.End();
}
} // namespace

TEST(Nrbf, HostileGraphsAreRefused)
{
    struct Case
    {
        const char* name;
        Graph graph;
    };
    Graph deep;
    deep.Header();
    for (int i = 0; i < 200; ++i)
    {
        deep.U8(16).I32(i + 1).I32(1);
    }
    deep.U8(10);
    deep.End();
    const std::vector<Case> cases = {
        {"empty", Graph{}},
        {"no header", Graph{}.U8(11)},
        {"bad version", Graph{}.U8(0).I32(1).I32(-1).I32(2).I32(0).End()},
        {"missing root", Graph{}.Header(5).U8(6).I32(1).Str("a").End()},
        {"negative array length", ObjectArrayWith(-1, [](Graph&) {})},
        {"huge array length", ObjectArrayWith(0x7FFFFFFF, [](Graph& g) { g.U8(10); })},
        {"null run past the array", ObjectArrayWith(2, [](Graph& g) { g.U8(13).U8(3); })},
        {"huge primitive array", Graph{}.Header().U8(15).I32(1).I32(0x20000000).U8(8).I32(1).End()},
        {"unknown record type", ObjectArrayWith(1, [](Graph& g) { g.U8(21); })},
        {"method call record", Graph{}.Header().U8(21).End()},
        {"self reference", ObjectArrayWith(1, [](Graph& g) { g.U8(9).I32(1); })},
        {"dangling reference", ObjectArrayWith(1, [](Graph& g) { g.U8(9).I32(99); })},
        {"duplicate object id", ObjectArrayWith(2, [](Graph& g) { g.U8(6).I32(1).Str("a").U8(10); })},
        {"deep nesting", deep},
        {"unknown class", Graph{}
                              .Header()
                              .U8(4)
                              .I32(1)
                              .Str("System.IO.FileInfo")
                              .I32(1)
                              .Str("path")
                              .U8(1)
                              .U8(6)
                              .I32(2)
                              .Str("/")
                              .End()},
        {"string too long", ObjectArrayWith(1, [](Graph& g) { g.U8(6).I32(2).U8(0xFF).U8(0xFF).U8(0x03); })},
        {"invalid UTF-8", ObjectArrayWith(1, [](Graph& g) { g.U8(6).I32(2).U8(2).U8(0xC3).U8(0x28); })},
        {"decimal primitive", ObjectArrayWith(1, [](Graph& g) { g.U8(8).U8(5).Str("1.0"); })},
        {"multidimensional array",
         Graph{}.Header().U8(7).I32(1).U8(2).I32(2).I32(1).I32(1).U8(2).U8(10).End()},
        {"class array",
         Graph{}.Header().U8(7).I32(1).U8(0).I32(1).I32(1).U8(3).Str("System.Version").U8(10).End()},
        {"unknown library",
         Graph{}.Header().U8(5).I32(1).Str("E").I32(1).Str("value__").U8(0).U8(8).I32(9).I32(3).End()},
    };
    for (const auto& c : cases)
    {
        Value out;
        std::string error;
        EXPECT_FALSE(NrbfReader::Deserialize(c.graph.b, out, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(Nrbf, CyclesThroughDictionariesAreRefused)
{
    // A dictionary whose only value refers back to the dictionary itself.
    Dictionary d = Testing::ObjectKeyed();
    d.entries.push_back({Value("self"), Value(ObjectArray{})});
    auto bytes = Serialize(Value(d));
    // The empty object array is the last record: 16, its id, length 0, then the end record. Point
    // the reference to it at the root dictionary instead.
    ASSERT_GE(bytes.size(), 10u);
    ASSERT_EQ(bytes[bytes.size() - 10], 16);
    const std::vector<std::uint8_t> id(bytes.end() - 9, bytes.end() - 5);
    bool patched = false;
    for (std::size_t i = 0; i + 5 <= bytes.size() - 10; ++i)
    {
        if (bytes[i] == 9 &&
            std::equal(id.begin(), id.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i) + 1))
        {
            bytes[i + 1] = 1;
            bytes[i + 2] = bytes[i + 3] = bytes[i + 4] = 0;
            patched = true;
        }
    }
    ASSERT_TRUE(patched);
    Value out;
    std::string error;
    EXPECT_FALSE(NrbfReader::Deserialize(bytes, out, &error));
    EXPECT_NE(error.find("cycle"), std::string::npos) << error;
}

TEST(Nrbf, SharedObjectsExpandingPastTheValueCapAreRefused)
{
    // Each array holds its predecessor twice: 2^30 values once expanded.
    Graph g;
    g.Header(30);
    g.U8(16).I32(1).I32(1).U8(10);
    for (int id = 2; id <= 30; ++id)
    {
        g.U8(16).I32(id).I32(2).U8(9).I32(id - 1).U8(9).I32(id - 1);
    }
    g.End();
    Value out;
    std::string error;
    EXPECT_FALSE(NrbfReader::Deserialize(g.b, out, &error));
    EXPECT_NE(error.find("too many values"), std::string::npos) << error;
}

TEST(Nrbf, DuplicateKeysAreRefused)
{
    Dictionary d = Testing::ByteKeyed();
    d.entries.push_back({Value(std::uint8_t{1}), Value(1)});
    d.entries.push_back({Value(std::uint8_t{1}), Value(2)});
    Dictionary o = Testing::ObjectKeyed();
    o.entries.push_back({Value("k"), Value(1)});
    o.entries.push_back({Value("k"), Value(2)});
    for (const auto& v : {Value(d), Value(o)})
    {
        Value out;
        EXPECT_FALSE(NrbfReader::Deserialize(Serialize(v), out));
    }
}

TEST(Nrbf, NonDictionaryRootIsAnInvalidCast)
{
    Value out;
    std::string error;
    EXPECT_FALSE(
        NetSupport::FromByteArrayToDictionary(Serialize(Value(std::vector<std::int32_t>{1})), out, &error));
    EXPECT_EQ(error, "Specified cast is not valid.");
}
