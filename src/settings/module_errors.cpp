/*
 * Shows one message box for a run-time error. prefixFor picks a prefix by testing the error's
 * dynamic type against ten kinds, falling back to a generic prefix. HandleException appends the
 * location to that prefix. Guard in the header sends every error it catches here.
 */
#include "settings/module_errors.h"

#include "framework/core/dialogs.h"

namespace Module_Errors {

namespace {

// Tested in this order; the first kind the error belongs to gives the prefix.
template <class Kind>
bool is(const fw::RuntimeException* e)
{
    // A pointer dynamic_cast yields nullptr unless the object is Kind or derives from it, so a
    // derived error also matches its base kind.
    return dynamic_cast<const Kind*>(e) != nullptr;
}

const char* prefixFor(const fw::RuntimeException* e)
{
    if (is<fw::IllegalCastException>(e)) return "IllegalCastException in ";
    if (is<fw::InvalidParentException>(e)) return "Unhandled InvalidParentException error in '";
    if (is<fw::KeyChainException>(e)) return "KeyChainException in ";
    if (is<fw::KeyNotFoundException>(e)) return "KeyNotFoundException in ";
    if (is<fw::NilObjectException>(e)) return "NilObjectException in ";
    if (is<fw::NoOpenTransportException>(e)) return "Unhandled NoOpenTransportException error in'";
    if (is<fw::OLEException>(e)) return "Unhandled OLEException error in '";
    if (is<fw::OutOfBoundsException>(e)) return "OutOfBoundsException in ";
    if (is<fw::OutOfMemoryException>(e)) return "OutOfMemoryException in ";
    if (is<fw::RegExException>(e)) return "RegExException in ";
    // A plain RuntimeException, such as the one Guard builds from a std::exception, or any kind
    // not listed gets this prefix.
    return "Unhandled RuntimeException error in '";
}

}  // namespace

bool HandleException(const fw::RuntimeException* error, std::string_view location)
{
    // False is the only way to tell that nothing was shown.
    if (!error) return false;
    try {
        // Example: an OutOfBoundsException at "X" shows "OutOfBoundsException in X".
        fw::MsgBox(prefixFor(error) + std::string(location));
    } catch (...) {
        // A failure while reporting gets one plain message of its own.
        fw::MsgBox("HandleException Error");
    }
    // True even when only the fallback message was shown, since a report was made.
    return true;
}

}  // namespace Module_Errors
