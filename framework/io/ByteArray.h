#pragma once
// The little-endian byte buffer of data tables, the localisation table and the asset lists: one
// growable stream whose reads and writes share a single position. Texts are stored as a 16-bit byte
// count and the UTF-8 bytes passed through DeOrEncrypt.
//
// Reads never throw and never run past the end: a fixed-width read that does not fit returns 0 and
// marks the buffer failed; a text whose count runs past the end yields the bytes that remain and
// marks it failed too, so a caller checks Failed() once after reading a record.
//
// DeOrEncrypt is obfuscation only; it hides nothing from anyone who has the program.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace FrameWork::IO
{

class ByteArray
{
public:
    // Shared with the content tools that write tables, the localisation table and start-up files.
    static constexpr std::array<uint8_t, 5> Key = {0x5A, 0xC3, 0x17, 0x8E, 0x3D};
    static constexpr size_t HANDLE_BYTES_LENGTH = 1024;
    static constexpr size_t MaxTextBytes = 32767;

    ByteArray() = default;
    // Copies the bytes; reading starts at the first one.
    explicit ByteArray(std::span<const uint8_t> bytes);
    explicit ByteArray(std::string_view bytes);

    // XORs the first 1024 bytes with the key (its own inverse); returns the same bytes.
    static std::span<uint8_t> DeOrEncrypt(std::span<uint8_t> bytes);
    static std::vector<uint8_t>& DeOrEncrypt(std::vector<uint8_t>& bytes);
    static std::string& DeOrEncrypt(std::string& bytes);

    const std::vector<uint8_t>& Bytes() const { return _stream; }
    size_t Length() const { return _stream.size(); }
    // Truncates or extends (with zeros) and rewinds.
    void SetLength(size_t length);
    size_t Position() const { return _position; }
    void SetPosition(size_t position) { _position = position; }
    size_t Remaining() const { return _position < _stream.size() ? _stream.size() - _position : 0; }

    bool Failed() const { return _failed; }
    void ClearFailed() { _failed = false; }

    bool ReadBool();
    uint8_t ReadByte();
    int16_t ReadShort();
    uint16_t ReadUShort();
    int32_t ReadInt();
    uint32_t ReadUInt();
    int64_t ReadLong();
    uint64_t ReadULong();
    float ReadFloat();
    double ReadDouble();
    std::string ReadUTF();
    // Up to count raw bytes (fewer at the end, which marks the buffer failed).
    std::vector<uint8_t> ReadBytes(size_t count);

    void Write(bool value);
    void Write(uint8_t value);
    void Write(int16_t value);
    void Write(uint16_t value);
    void Write(int32_t value);
    void Write(uint32_t value);
    void Write(int64_t value);
    void Write(uint64_t value);
    void Write(float value);
    void Write(double value);
    // False, with nothing written, when the UTF-8 form has 32768 bytes or more ("String length cannot be
    // greater then 32768 !" is logged as an error).
    bool Write(std::string_view text);
    bool Write(const char* text) { return Write(std::string_view(text)); }
    bool Write(const std::string& text) { return Write(std::string_view(text)); }
    void WriteBytes(std::span<const uint8_t> bytes);

private:
    template <typename T> T ReadLittle();
    template <typename T> void WriteLittle(T value);
    void WriteRaw(const uint8_t* data, size_t size);

    std::vector<uint8_t> _stream;
    size_t _position = 0;
    bool _failed = false;
};

} // namespace FrameWork::IO
