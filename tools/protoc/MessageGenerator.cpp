#include "tools/protoc/MessageGenerator.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/printer.h>
#include <google/protobuf/io/zero_copy_stream.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Corvid::Tools
{

namespace
{

using google::protobuf::Descriptor;
using google::protobuf::EnumDescriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

enum class Kind
{
    UInt32,
    UInt64,
    Int32,
    SInt32,
    Bool,
    Double,
    Enum,
    String,
    Bytes,
    Message,
    PackedUInt32,
    PackedUInt64,
    RepeatedString,
    RepeatedMessage,
};

struct Field
{
    const FieldDescriptor* descriptor = nullptr;
    Kind kind = Kind::UInt32;
    std::string key;      // the schema name, also the text form's key
    std::string property; // the accessor
    std::string member;   // the private field
    std::string type;     // the C++ type of a value or of a list's element
    bool secret = false;
};

const char* const kSecretMark = "[secret]";

// Names every class has; a property may not take them.
const std::set<std::string> kReservedNames = {"Parser",      "MergeFrom", "WriteTo",  "CalculateSize",
                                              "Clear",       "Clone",     "ToString", "AppendText",
                                              "ToByteArray", "IMessage"};

std::string CppName(const std::string& dotted)
{
    std::string out = "::";
    for (const char c : dotted)
    {
        if (c == '.')
            out += "::";
        else
            out += c;
    }
    return out;
}

std::string Namespace(const FileDescriptor* file)
{
    return CppName(file->package()).substr(2);
}

std::string OutputBase(const FileDescriptor* file)
{
    std::string name = file->name();
    const std::string suffix = ".proto";
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    return name + ".msg";
}

int WireType(Kind kind)
{
    switch (kind)
    {
    case Kind::UInt32:
    case Kind::UInt64:
    case Kind::Int32:
    case Kind::SInt32:
    case Kind::Bool:
    case Kind::Enum:
        return 0;
    case Kind::Double:
        return 1;
    default:
        return 2;
    }
}

// The tag as a C++ string literal of its varint bytes, and its byte count.
struct Tag
{
    uint32_t value = 0;
    std::string literal;
    int size = 0;
};

Tag MakeTag(int number, int wireType)
{
    Tag tag;
    tag.value = (static_cast<uint32_t>(number) << 3) | static_cast<uint32_t>(wireType);
    uint32_t rest = tag.value;
    tag.literal.push_back('"');
    do
    {
        uint8_t byte = rest & 0x7F;
        rest >>= 7;
        if (rest != 0)
            byte |= 0x80;
        char hex[8];
        std::snprintf(hex, sizeof(hex), "\\x%02X", byte);
        tag.literal += hex;
        ++tag.size;
    } while (rest != 0);
    tag.literal.push_back('"');
    return tag;
}

bool HasSecretMark(const FieldDescriptor* field)
{
    google::protobuf::SourceLocation location;
    if (!field->GetSourceLocation(&location))
        return false;
    return location.leading_comments.find(kSecretMark) != std::string::npos ||
           location.trailing_comments.find(kSecretMark) != std::string::npos;
}

bool Fail(std::string* error, const std::string& what)
{
    *error = what;
    return false;
}

bool Classify(const FieldDescriptor* f, Field& field, std::string* error)
{
    const std::string where = f->containing_type()->full_name() + "." + f->name();
    if (f->containing_oneof() || (f->has_presence() && f->type() != FieldDescriptor::TYPE_MESSAGE))
        return Fail(error, where + ": oneof and optional fields are not supported");
    if (f->is_map())
        return Fail(error, where + ": map fields are not supported");
    field.descriptor = f;
    field.key = f->name();
    field.property = f->name();
    field.property[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(field.property[0])));
    field.member = "_" + f->name();
    if (f->message_type())
        field.type = CppName(f->message_type()->full_name());
    else if (f->enum_type())
        field.type = CppName(f->enum_type()->full_name());
    field.secret = HasSecretMark(f);

    const bool repeated = f->is_repeated();
    switch (f->type())
    {
    case FieldDescriptor::TYPE_UINT32:
        field.kind = repeated ? Kind::PackedUInt32 : Kind::UInt32;
        field.type = "uint32_t";
        break;
    case FieldDescriptor::TYPE_UINT64:
        field.kind = repeated ? Kind::PackedUInt64 : Kind::UInt64;
        field.type = "uint64_t";
        break;
    case FieldDescriptor::TYPE_INT32:
        field.kind = Kind::Int32;
        field.type = "int32_t";
        break;
    case FieldDescriptor::TYPE_SINT32:
        field.kind = Kind::SInt32;
        field.type = "int32_t";
        break;
    case FieldDescriptor::TYPE_BOOL:
        field.kind = Kind::Bool;
        field.type = "bool";
        break;
    case FieldDescriptor::TYPE_DOUBLE:
        field.kind = Kind::Double;
        field.type = "double";
        break;
    case FieldDescriptor::TYPE_ENUM:
        field.kind = Kind::Enum;
        break;
    case FieldDescriptor::TYPE_STRING:
        field.kind = repeated ? Kind::RepeatedString : Kind::String;
        field.type = "std::string";
        break;
    case FieldDescriptor::TYPE_BYTES:
        field.kind = Kind::Bytes;
        field.type = "std::string";
        break;
    case FieldDescriptor::TYPE_MESSAGE:
        field.kind = repeated ? Kind::RepeatedMessage : Kind::Message;
        break;
    default:
        return Fail(error, where + ": type " + f->type_name() + " is not supported");
    }
    if (repeated && field.kind != Kind::PackedUInt32 && field.kind != Kind::PackedUInt64 &&
        field.kind != Kind::RepeatedString && field.kind != Kind::RepeatedMessage)
        return Fail(error, where + ": repeated " + f->type_name() + " is not supported");
    if ((field.kind == Kind::PackedUInt32 || field.kind == Kind::PackedUInt64) && !f->is_packed())
        return Fail(error, where + ": number lists are written packed");
    if (field.secret && field.kind != Kind::String && field.kind != Kind::Bytes)
        return Fail(error, where + ": only string and bytes fields can be secret");
    return true;
}

bool CollectFields(const Descriptor* message, std::vector<Field>& fields, std::string* error)
{
    std::set<std::string> names;
    for (int i = 0; i < message->field_count(); ++i)
    {
        Field field;
        if (!Classify(message->field(i), field, error))
            return false;
        const std::string where = message->full_name() + "." + field.key;
        if (field.property == message->name())
            return Fail(error, where + ": the accessor would be named like its class");
        if (kReservedNames.count(field.property) || kReservedNames.count("Set" + field.property))
            return Fail(error, where + ": the accessor would take a name every message has");
        if (!names.insert(field.property).second || !names.insert("Set" + field.property).second)
            return Fail(error, where + ": two fields would share an accessor");
        fields.push_back(field);
    }
    // Written and printed in ascending field number.
    std::sort(fields.begin(), fields.end(),
              [](const Field& a, const Field& b) { return a.descriptor->number() < b.descriptor->number(); });
    return true;
}

std::string PtrType(const std::string& type)
{
    return "::Quillo::Google::Protobuf::MsgPtr<" + type + ">";
}

std::string StorageType(const Field& f)
{
    switch (f.kind)
    {
    case Kind::Message:
        return PtrType(f.type);
    case Kind::PackedUInt32:
    case Kind::PackedUInt64:
    case Kind::RepeatedString:
        return "std::vector<" + f.type + ">";
    case Kind::RepeatedMessage:
        return "std::vector<" + PtrType(f.type) + ">";
    default:
        return f.type;
    }
}

std::string DefaultValue(const Field& f)
{
    switch (f.kind)
    {
    case Kind::Bool:
        return " = false";
    case Kind::Double:
        return " = 0.0";
    case Kind::Enum:
        return "{}";
    case Kind::UInt32:
    case Kind::UInt64:
    case Kind::Int32:
    case Kind::SInt32:
        return " = 0";
    default:
        return "";
    }
}

// Lines with a running indentation of four spaces.
class Writer
{
public:
    void Line(const std::string& text = "")
    {
        if (!text.empty())
            _out.append(static_cast<size_t>(_indent) * 4, ' ');
        _out += text;
        _out += '\n';
    }
    void Open(const std::string& text)
    {
        Line(text);
        Line("{");
        ++_indent;
    }
    void Close(const std::string& tail = "")
    {
        --_indent;
        Line("}" + tail);
    }
    void Indent() { ++_indent; }
    void Outdent() { --_indent; }
    const std::string& Text() const { return _out; }

private:
    std::string _out;
    int _indent = 0;
};

const std::string kHelper = "::FrameworkHotfix::MsgHelper";
const std::string kWire = "::Quillo::Google::Protobuf::Wire";
const std::string kText = "::Quillo::Google::Protobuf::Text";

void WriteEnumDeclaration(Writer& w, const EnumDescriptor* e)
{
    w.Open("enum class " + e->name() + " : int32_t");
    for (int i = 0; i < e->value_count(); ++i)
        w.Line(e->value(i)->name() + " = " + std::to_string(e->value(i)->number()) + ",");
    w.Close(";");
    w.Line("// The member's name, or null for a number without a member.");
    w.Line("const char* EnumName(" + e->name() + " value);");
    w.Line();
}

void WriteAccessors(Writer& w, const Field& f)
{
    const std::string& p = f.property;
    const std::string& m = f.member;
    switch (f.kind)
    {
    case Kind::String:
    case Kind::Bytes:
        w.Line("const std::string& " + p + "() const { return " + m + "; }");
        w.Line("void Set" + p + "(std::string_view value) { " + m + ".assign(value); }");
        break;
    case Kind::Message:
        w.Line("// Null when absent.");
        w.Line("const " + f.type + "* " + p + "() const { return " + m + ".get(); }");
        w.Line(f.type + "* " + p + "() { return " + m + ".get(); }");
        w.Line("// The one held before goes back to its pool; null makes the field absent.");
        w.Line("void Set" + p + "(" + PtrType(f.type) + " value);");
        break;
    case Kind::PackedUInt32:
    case Kind::PackedUInt64:
    case Kind::RepeatedString:
    case Kind::RepeatedMessage:
        w.Line("const " + StorageType(f) + "& " + p + "() const { return " + m + "; }");
        w.Line(StorageType(f) + "& " + p + "() { return " + m + "; }");
        if (f.kind == Kind::RepeatedMessage)
            w.Line("// The elements held before go back to their pool.");
        w.Line("void Set" + p + "(" + StorageType(f) + " value)" +
               (f.kind == Kind::RepeatedMessage ? ";" : " { " + m + " = std::move(value); }"));
        break;
    default:
        w.Line(f.type + " " + p + "() const { return " + m + "; }");
        w.Line("void Set" + p + "(" + f.type + " value) { " + m + " = value; }");
        break;
    }
}

void WriteClassDeclaration(Writer& w, const Descriptor* message, const std::vector<Field>& fields)
{
    const std::string name = message->name();
    w.Line("class " + name + " final : public ::Quillo::Google::Protobuf::IMessage");
    w.Line("{");
    w.Line("public:");
    w.Indent();
    w.Line("static const ::Quillo::Google::Protobuf::MessageParser<" + name + "> Parser;");
    w.Line();
    w.Line(name + "();");
    w.Line("~" + name + "() override;");
    w.Line(name + "(const " + name + "&) = delete;");
    w.Line(name + "& operator=(const " + name + "&) = delete;");
    w.Line();
    for (const Field& f : fields)
        WriteAccessors(w, f);
    if (!fields.empty())
        w.Line();
    w.Line("using IMessage::MergeFrom;");
    w.Line("bool MergeFrom(::Quillo::Google::Protobuf::MessageInput& input) override;");
    w.Line("void WriteTo(::google::protobuf::io::CodedOutputStream& output) const override;");
    w.Line("int32_t CalculateSize() const override;");
    w.Line("void Clear() override;");
    w.Line("void AppendText(std::string& text) const override;");
    w.Line("// A deep copy from the pool.");
    w.Line(PtrType(name) + " Clone() const;");
    w.Outdent();
    if (!fields.empty())
    {
        w.Line();
        w.Line("private:");
        w.Indent();
        for (const Field& f : fields)
            w.Line(StorageType(f) + " " + f.member + DefaultValue(f) + ";");
        w.Outdent();
    }
    w.Line("};");
    w.Line();
}

void WriteEnumDefinition(Writer& w, const EnumDescriptor* e)
{
    w.Open("const char* EnumName(" + e->name() + " value)");
    w.Line("switch (value)");
    w.Line("{");
    for (int i = 0; i < e->value_count(); ++i)
    {
        w.Line("case " + e->name() + "::" + e->value(i)->name() + ":");
        w.Indent();
        w.Line("return \"" + e->value(i)->name() + "\";");
        w.Outdent();
    }
    w.Line("}");
    w.Line("return nullptr;");
    w.Close();
    w.Line();
}

void WriteMergeFrom(Writer& w, const std::string& name, const std::vector<Field>& fields)
{
    w.Open("bool " + name + "::MergeFrom(::Quillo::Google::Protobuf::MessageInput& input)");
    w.Line("Clear();");
    w.Open("while (const uint32_t tag = input.ReadTag())");
    w.Line("switch (tag)");
    w.Line("{");
    for (const Field& f : fields)
    {
        const int number = f.descriptor->number();
        const Tag tag = MakeTag(number, WireType(f.kind));
        std::string read;
        switch (f.kind)
        {
        case Kind::UInt32:
            read = "input.ReadUInt32(" + f.member + ")";
            break;
        case Kind::UInt64:
            read = "input.ReadUInt64(" + f.member + ")";
            break;
        case Kind::Int32:
        case Kind::Enum:
            read = f.kind == Kind::Enum ? "input.ReadEnum(" + f.member + ")"
                                        : "input.ReadInt32(" + f.member + ")";
            break;
        case Kind::SInt32:
            read = "input.ReadSInt32(" + f.member + ")";
            break;
        case Kind::Bool:
            read = "input.ReadBool(" + f.member + ")";
            break;
        case Kind::Double:
            read = "input.ReadDouble(" + f.member + ")";
            break;
        case Kind::String:
        case Kind::Bytes:
            read = "input.ReadString(" + f.member + ")";
            break;
        case Kind::RepeatedString:
            read = "input.ReadString(" + f.member + ".emplace_back())";
            break;
        case Kind::Message:
            read = "input.ReadMessage(*" + f.member + ")";
            break;
        case Kind::RepeatedMessage:
            read = "input.ReadMessage(*" + f.member + ".emplace_back(" + kHelper + "::Acquire<" + f.type +
                   ">()))";
            break;
        case Kind::PackedUInt32:
        case Kind::PackedUInt64:
            read = "input.ReadPacked(" + f.member + ")";
            break;
        }
        w.Line("case " + std::to_string(tag.value) + ": // " + f.key);
        w.Indent();
        if (f.kind == Kind::Message)
        {
            // A second occurrence replaces the first: the sub-message's own MergeFrom resets it.
            w.Line("if (!" + f.member + ")");
            w.Line("    " + f.member + " = " + kHelper + "::Acquire<" + f.type + ">();");
        }
        w.Line("if (!" + read + ")");
        w.Line("    return false;");
        w.Line("break;");
        w.Outdent();
        if (f.kind == Kind::PackedUInt32 || f.kind == Kind::PackedUInt64)
        {
            const Tag single = MakeTag(number, 0);
            w.Line("case " + std::to_string(single.value) + ": // " + f.key + ", one value unpacked");
            w.Indent();
            w.Line("if (!input.ReadRepeated(" + f.member + "))");
            w.Line("    return false;");
            w.Line("break;");
            w.Outdent();
        }
    }
    w.Line("default:");
    w.Indent();
    w.Line("if (!input.SkipField(tag))");
    w.Line("    return false;");
    w.Line("break;");
    w.Outdent();
    w.Line("}");
    w.Close();
    w.Line("return !input.Failed();");
    w.Close();
    w.Line();
}

void WriteWriteTo(Writer& w, const std::string& name, const std::vector<Field>& fields)
{
    w.Open("void " + name + "::WriteTo(::google::protobuf::io::CodedOutputStream&" +
           std::string(fields.empty() ? "" : " output") + ") const");
    for (const Field& f : fields)
    {
        const Tag tag = MakeTag(f.descriptor->number(), WireType(f.kind));
        const std::string tagArgs = tag.literal + ", " + std::to_string(tag.size);
        const std::string writeTag = kWire + "::WriteTag(output, " + tagArgs + ");";
        const std::string& m = f.member;
        switch (f.kind)
        {
        case Kind::UInt32:
        case Kind::UInt64:
        case Kind::Int32:
        case Kind::SInt32:
        case Kind::Enum:
        case Kind::Bool:
            w.Open(
                std::string("if (") +
                (f.kind == Kind::Bool ? m : m + (f.kind == Kind::Enum ? " != " + f.type + "{}" : " != 0")) +
                ")");
            w.Line(writeTag);
            if (f.kind == Kind::UInt32)
                w.Line("output.WriteVarint32(" + m + ");");
            else if (f.kind == Kind::UInt64)
                w.Line("output.WriteVarint64(" + m + ");");
            else if (f.kind == Kind::Int32)
                w.Line("output.WriteVarint32SignExtended(" + m + ");");
            else if (f.kind == Kind::Enum)
                w.Line("output.WriteVarint32SignExtended(static_cast<int32_t>(" + m + "));");
            else if (f.kind == Kind::SInt32)
                w.Line("output.WriteVarint32(" + kWire + "::ZigZag(" + m + "));");
            else
                w.Line("output.WriteVarint32(1);");
            w.Close();
            break;
        case Kind::Double:
            w.Line("// Negative zero compares equal to 0 and is not written; NaN is.");
            w.Open("if (" + m + " != 0)");
            w.Line(writeTag);
            w.Line(kWire + "::WriteDouble(output, " + m + ");");
            w.Close();
            break;
        case Kind::String:
        case Kind::Bytes:
            w.Line("if (!" + m + ".empty())");
            w.Line("    " + kWire + "::WriteBytes(output, " + tagArgs + ", " + m + ");");
            break;
        case Kind::Message:
            w.Line("if (" + m + ")");
            w.Line("    " + kWire + "::WriteMessage(output, " + tagArgs + ", " + m + ".get());");
            break;
        case Kind::PackedUInt32:
        case Kind::PackedUInt64:
            w.Line("if (!" + m + ".empty())");
            w.Line("    " + kWire + "::WritePacked(output, " + tagArgs + ", " + m + ");");
            break;
        case Kind::RepeatedString:
            w.Line("for (const std::string& element : " + m + ")");
            w.Line("    " + kWire + "::WriteBytes(output, " + tagArgs + ", element);");
            break;
        case Kind::RepeatedMessage:
            w.Line("for (const auto& element : " + m + ")");
            w.Line("    " + kWire + "::WriteMessage(output, " + tagArgs + ", element.get());");
            break;
        }
    }
    w.Close();
    w.Line();
}

void WriteCalculateSize(Writer& w, const std::string& name, const std::vector<Field>& fields)
{
    w.Open("int32_t " + name + "::CalculateSize() const");
    if (fields.empty())
    {
        w.Line("return 0;");
        w.Close();
        w.Line();
        return;
    }
    w.Line("size_t size = 0;");
    for (const Field& f : fields)
    {
        const Tag tag = MakeTag(f.descriptor->number(), WireType(f.kind));
        const std::string t = std::to_string(tag.size);
        const std::string& m = f.member;
        switch (f.kind)
        {
        case Kind::UInt32:
        case Kind::UInt64:
            w.Line("if (" + m + " != 0)");
            w.Line("    size += " + t + " + " + kWire + "::VarintSize(" + m + ");");
            break;
        case Kind::Int32:
            w.Line("if (" + m + " != 0)");
            w.Line("    size += " + t + " + " + kWire + "::SignExtendedSize(" + m + ");");
            break;
        case Kind::Enum:
            w.Line("if (" + m + " != " + f.type + "{})");
            w.Line("    size += " + t + " + " + kWire + "::SignExtendedSize(static_cast<int32_t>(" + m +
                   "));");
            break;
        case Kind::SInt32:
            w.Line("if (" + m + " != 0)");
            w.Line("    size += " + t + " + " + kWire + "::VarintSize(" + kWire + "::ZigZag(" + m + "));");
            break;
        case Kind::Bool:
            w.Line("if (" + m + ")");
            w.Line("    size += " + t + " + 1;");
            break;
        case Kind::Double:
            w.Line("if (" + m + " != 0)");
            w.Line("    size += " + t + " + 8;");
            break;
        case Kind::String:
        case Kind::Bytes:
            w.Line("if (!" + m + ".empty())");
            w.Line("    size += " + t + " + " + kWire + "::LengthDelimitedSize(" + m + ".size());");
            break;
        case Kind::Message:
            w.Line("if (" + m + ")");
            w.Line("    size += " + t + " + " + kWire + "::MessageSize(" + m + ".get());");
            break;
        case Kind::PackedUInt32:
        case Kind::PackedUInt64:
            w.Line("if (!" + m + ".empty())");
            w.Line("    size += " + t + " + " + kWire + "::LengthDelimitedSize(" + kWire +
                   "::PackedDataSize(" + m + "));");
            break;
        case Kind::RepeatedString:
            w.Line("for (const std::string& element : " + m + ")");
            w.Line("    size += " + t + " + " + kWire + "::LengthDelimitedSize(element.size());");
            break;
        case Kind::RepeatedMessage:
            w.Line("for (const auto& element : " + m + ")");
            w.Line("    size += " + t + " + " + kWire + "::MessageSize(element.get());");
            break;
        }
    }
    w.Line("return static_cast<int32_t>(size);");
    w.Close();
    w.Line();
}

void WriteClear(Writer& w, const std::string& name, const std::vector<Field>& fields)
{
    w.Open("void " + name + "::Clear()");
    for (const Field& f : fields)
    {
        const std::string& m = f.member;
        switch (f.kind)
        {
        case Kind::String:
        case Kind::Bytes:
            w.Line(kWire + "::ClearString(" + m + ");");
            break;
        case Kind::PackedUInt32:
        case Kind::PackedUInt64:
        case Kind::RepeatedString:
            w.Line(kWire + "::ClearList(" + m + ");");
            break;
        case Kind::Message:
            w.Line(kHelper + "::Release(std::move(" + m + "));");
            w.Line(m + ".reset();");
            break;
        case Kind::RepeatedMessage:
            w.Line("for (auto& element : " + m + ")");
            w.Line("    " + kHelper + "::Release(std::move(element));");
            w.Line(kWire + "::ClearList(" + m + ");");
            break;
        case Kind::Enum:
            w.Line(m + " = {};");
            break;
        case Kind::Bool:
            w.Line(m + " = false;");
            break;
        default:
            w.Line(m + " = 0;");
            break;
        }
    }
    w.Close();
    w.Line();
}

void WriteAppendText(Writer& w, const std::string& name, const std::vector<Field>& fields)
{
    w.Open("void " + name + "::AppendText(std::string& text) const");
    if (fields.empty())
    {
        w.Line("text += \"{}\";");
        w.Close();
        w.Line();
        return;
    }
    for (size_t i = 0; i < fields.size(); ++i)
    {
        const Field& f = fields[i];
        const std::string& m = f.member;
        w.Line("text += \"" + std::string(i == 0 ? "{" : ",") + f.key + ":\";");
        switch (f.kind)
        {
        case Kind::UInt32:
        case Kind::UInt64:
            w.Line(kText + "::AppendUnsigned(text, " + m + ");");
            break;
        case Kind::Int32:
        case Kind::SInt32:
            w.Line(kText + "::AppendSigned(text, " + m + ");");
            break;
        case Kind::Bool:
            w.Line(kText + "::AppendBool(text, " + m + ");");
            break;
        case Kind::Double:
            w.Line(kText + "::AppendDouble(text, " + m + ");");
            break;
        case Kind::Enum:
            w.Line(kText + "::AppendEnum(text, static_cast<int32_t>(" + m + "), EnumName(" + m + "));");
            break;
        case Kind::String:
        case Kind::Bytes:
        {
            const bool bytes = f.kind == Kind::Bytes;
            const std::string append = f.secret ? (bytes ? "AppendSecretBytes" : "AppendSecret")
                                                : (bytes ? "AppendBytes" : "AppendString");
            w.Line(kText + "::" + append + "(text, " + m + ");");
            break;
        }
        case Kind::Message:
            w.Line(kText + "::AppendMessage(text, " + m + ".get());");
            break;
        case Kind::PackedUInt32:
        case Kind::PackedUInt64:
            w.Line(kText + "::AppendUnsignedList(text, " + m + ");");
            break;
        case Kind::RepeatedString:
            w.Line(kText + "::AppendList(text, " + m + ", " + kText + "::AppendString);");
            break;
        case Kind::RepeatedMessage:
            w.Line(kText + "::AppendMessageList(text, " + m + ");");
            break;
        }
    }
    w.Line("text += '}';");
    w.Close();
    w.Line();
}

void WriteClassDefinition(Writer& w, const Descriptor* message, const std::vector<Field>& fields)
{
    const std::string name = message->name();
    w.Line("const ::Quillo::Google::Protobuf::MessageParser<" + name + "> " + name + "::Parser{};");
    w.Line();
    w.Line(name + "::" + name + "() = default;");
    w.Line(name + "::~" + name + "() = default;");
    w.Line();
    for (const Field& f : fields)
    {
        if (f.kind == Kind::Message)
        {
            w.Open("void " + name + "::Set" + f.property + "(" + PtrType(f.type) + " value)");
            w.Line(kHelper + "::Release(std::move(" + f.member + "));");
            w.Line(f.member + " = std::move(value);");
            w.Close();
            w.Line();
        }
        else if (f.kind == Kind::RepeatedMessage)
        {
            w.Open("void " + name + "::Set" + f.property + "(" + StorageType(f) + " value)");
            w.Line("for (auto& element : " + f.member + ")");
            w.Line("    " + kHelper + "::Release(std::move(element));");
            w.Line(f.member + " = std::move(value);");
            w.Close();
            w.Line();
        }
    }
    WriteMergeFrom(w, name, fields);
    WriteWriteTo(w, name, fields);
    WriteCalculateSize(w, name, fields);
    WriteClear(w, name, fields);
    WriteAppendText(w, name, fields);
    w.Open(PtrType(name) + " " + name + "::Clone() const");
    w.Line("auto copy = " + kHelper + "::Acquire<" + name + ">();");
    w.Line("copy->MergeFrom(ToByteArray());");
    w.Line("return copy;");
    w.Close();
    w.Line();
}

bool WriteFile(google::protobuf::compiler::GeneratorContext* context, const std::string& name,
               const std::string& text)
{
    std::unique_ptr<google::protobuf::io::ZeroCopyOutputStream> stream(context->Open(name));
    google::protobuf::io::Printer printer(stream.get(), '\0');
    printer.PrintRaw(text);
    return !printer.failed();
}

} // namespace

bool MessageGenerator::Generate(const FileDescriptor* file, const std::string& /*parameter*/,
                                google::protobuf::compiler::GeneratorContext* context,
                                std::string* error) const
{
    if (file->syntax() != FileDescriptor::SYNTAX_PROTO3)
        return Fail(error, file->name() + ": only proto3 files are supported");
    if (file->package().empty())
        return Fail(error, file->name() + ": a package is required; it becomes the C++ namespace");
    if (file->extension_count() > 0 || file->service_count() > 0)
        return Fail(error, file->name() + ": extensions and services are not supported");

    std::vector<std::vector<Field>> fieldsOf(static_cast<size_t>(file->message_type_count()));
    for (int i = 0; i < file->message_type_count(); ++i)
    {
        const Descriptor* message = file->message_type(i);
        if (message->nested_type_count() > 0 || message->enum_type_count() > 0 ||
            message->extension_count() > 0)
            return Fail(error, message->full_name() + ": nested types and extensions are not supported");
        if (!CollectFields(message, fieldsOf[static_cast<size_t>(i)], error))
            return false;
    }
    for (int i = 0; i < file->enum_type_count(); ++i)
    {
        std::set<int> numbers;
        const EnumDescriptor* e = file->enum_type(i);
        for (int v = 0; v < e->value_count(); ++v)
        {
            if (!numbers.insert(e->value(v)->number()).second)
                return Fail(error, e->full_name() + ": aliased enumeration values are not supported");
        }
    }

    const std::string base = OutputBase(file);
    const std::string ns = Namespace(file);

    Writer h;
    h.Line("#pragma once");
    h.Line("// Generated by protoc-gen-corvid from " + file->name() + "; do not edit.");
    h.Line("#include \"protocol/IMessage.h\"");
    h.Line("#include \"protocol/MessageParser.h\"");
    for (int i = 0; i < file->dependency_count(); ++i)
        h.Line("#include \"" + OutputBase(file->dependency(i)) + ".h\"");
    h.Line();
    h.Line("#include <cstdint>");
    h.Line("#include <string>");
    h.Line("#include <string_view>");
    h.Line("#include <utility>");
    h.Line("#include <vector>");
    h.Line();
    h.Line("namespace " + ns);
    h.Line("{");
    h.Line();
    for (int i = 0; i < file->enum_type_count(); ++i)
        WriteEnumDeclaration(h, file->enum_type(i));
    for (int i = 0; i < file->message_type_count(); ++i)
        h.Line("class " + file->message_type(i)->name() + ";");
    h.Line();
    for (int i = 0; i < file->message_type_count(); ++i)
        WriteClassDeclaration(h, file->message_type(i), fieldsOf[static_cast<size_t>(i)]);
    h.Line("} // namespace " + ns);

    Writer c;
    c.Line("// Generated by protoc-gen-corvid from " + file->name() + "; do not edit.");
    c.Line("#include \"" + base + ".h\"");
    c.Line();
    c.Line("#include \"protocol/MessageInput.h\"");
    c.Line("#include \"protocol/MessageText.h\"");
    c.Line("#include \"protocol/MsgHelper.h\"");
    c.Line("#include \"protocol/Wire.h\"");
    c.Line();
    c.Line("namespace " + ns);
    c.Line("{");
    c.Line();
    for (int i = 0; i < file->enum_type_count(); ++i)
        WriteEnumDefinition(c, file->enum_type(i));
    for (int i = 0; i < file->message_type_count(); ++i)
        WriteClassDefinition(c, file->message_type(i), fieldsOf[static_cast<size_t>(i)]);
    c.Line("} // namespace " + ns);

    if (!WriteFile(context, base + ".h", h.Text()) || !WriteFile(context, base + ".cpp", c.Text()))
        return Fail(error, file->name() + ": could not write the generated files");
    return true;
}

} // namespace Corvid::Tools
