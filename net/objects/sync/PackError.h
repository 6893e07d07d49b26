#pragma once
// The failures of a packer's checked operations: a frame or object of another class (or none), a read
// past the end of the received record, a negative frame count. Raised to the caller; the tick engine
// catches, logs and counts them.
#include <exception>

namespace Corvid::Network
{

enum class PackErrorKind
{
    NullReference,
    IndexOutOfRange,
    Overflow,
};

class PackError : public std::exception
{
public:
    // `message` must outlive the error (a literal): raising one allocates no text.
    PackError(PackErrorKind kind, const char* message) : kind(kind), message(message) {}

    PackErrorKind Kind() const { return kind; }
    const char* what() const noexcept override { return message; }

private:
    PackErrorKind kind;
    const char* message;
};

} // namespace Corvid::Network
