#pragma once

namespace Corvid::Network
{

// Outcome of an operation that may be refused; carries a static error text so that failing costs
// no allocation.
class WireResult
{
public:
    static WireResult Ok() { return WireResult(nullptr); }
    static WireResult Fail(const char* error) { return WireResult(error); }

    explicit operator bool() const { return _error == nullptr; }
    const char* Error() const { return _error ? _error : ""; }

private:
    explicit WireResult(const char* error) : _error(error) {}
    const char* _error;
};

} // namespace Corvid::Network
