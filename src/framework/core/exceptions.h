#pragma once
// The run-time error family. Checked helpers (a control looked up by name, a cell
// read by row and column, a pointer that may be null) throw these instead of
// crashing; guarded handlers catch them and report them (Module_Errors).
#include <stdexcept>
#include <string>

namespace fw {

class RuntimeException : public std::runtime_error {
public:
    explicit RuntimeException(const std::string& message = "RuntimeException")
        : std::runtime_error(message) {}
};

#define SW_RUNTIME_EXCEPTION(Name, Base)                                     \
    class Name : public Base {                                               \
    public:                                                                  \
        explicit Name(const std::string& message = #Name) : Base(message) {} \
    };

SW_RUNTIME_EXCEPTION(IllegalCastException, RuntimeException)
SW_RUNTIME_EXCEPTION(InvalidParentException, RuntimeException)
SW_RUNTIME_EXCEPTION(KeyChainException, RuntimeException)
SW_RUNTIME_EXCEPTION(KeyNotFoundException, RuntimeException)
SW_RUNTIME_EXCEPTION(NilObjectException, RuntimeException)
SW_RUNTIME_EXCEPTION(NoOpenTransportException, RuntimeException)
SW_RUNTIME_EXCEPTION(OLEException, RuntimeException)
SW_RUNTIME_EXCEPTION(OutOfBoundsException, RuntimeException)
SW_RUNTIME_EXCEPTION(OutOfMemoryException, RuntimeException)
SW_RUNTIME_EXCEPTION(RegExException, RuntimeException)
SW_RUNTIME_EXCEPTION(RegExSearchPatternException, RegExException)
SW_RUNTIME_EXCEPTION(RegistryAccessErrorException, RuntimeException)
SW_RUNTIME_EXCEPTION(ServiceNotAvailableException, RuntimeException)
SW_RUNTIME_EXCEPTION(ShellNotAvailableException, RuntimeException)
SW_RUNTIME_EXCEPTION(ShellNotRunningException, RuntimeException)
SW_RUNTIME_EXCEPTION(StackOverflowException, RuntimeException)
SW_RUNTIME_EXCEPTION(TypeMismatchException, RuntimeException)
SW_RUNTIME_EXCEPTION(UnsupportedFormatException, RuntimeException)

#undef SW_RUNTIME_EXCEPTION

// Throws NilObjectException when p is null; answers p otherwise.
template <class T>
T* checked(T* p, const char* what = "NilObjectException")
{
    if (!p) throw NilObjectException(what);
    return p;
}

}  // namespace fw
