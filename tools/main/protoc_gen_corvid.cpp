// protoc plugin that writes the backend message classes; the build runs it through
// protoc --plugin=protoc-gen-corvid=<this> --corvid_out=<dir>.
#include "tools/protoc/MessageGenerator.h"

#include <google/protobuf/compiler/plugin.h>

int main(int argc, char* argv[])
{
    Corvid::Tools::MessageGenerator generator;
    return google::protobuf::compiler::PluginMain(argc, argv, &generator);
}
