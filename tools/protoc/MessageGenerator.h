#pragma once
// The protoc plugin's generator: one C++ class per message of a .proto file, on the protobuf
// runtime's coded streams, with no descriptors or reflection at run time. Accessors are the field
// names with an upper-case first letter (`uid` gives Uid() and SetUid()); decoding resets the message
// first, so a repeated singular sub-message replaces the first; list elements and sub-messages come
// from the message pools. A field whose comment holds "[secret]" prints as *** when it has a value.
//
// For "a/b.proto" it writes "a/b.msg.h" and "a/b.msg.cpp". Only what the backend schema uses is
// accepted (proto3; uint32, uint64, int32, sint32, bool, double, string, bytes, enumerations and
// messages; packed uint32 and uint64 lists, string and message lists); anything else is an error
// that names the field.
#include <google/protobuf/compiler/code_generator.h>

#include <string>

namespace Corvid::Tools
{

class MessageGenerator : public google::protobuf::compiler::CodeGenerator
{
public:
    bool Generate(const google::protobuf::FileDescriptor* file, const std::string& parameter,
                  google::protobuf::compiler::GeneratorContext* context, std::string* error) const override;
};

} // namespace Corvid::Tools
