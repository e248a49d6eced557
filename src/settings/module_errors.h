#pragma once
// The program's one report of run-time errors, and the guard every handler uses.
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/core/exceptions.h"

namespace Module_Errors {

// Shows "<prefix for the error's kind><location>" and answers true; a null error
// shows nothing and answers false.
bool HandleException(const fw::RuntimeException* error, std::string_view location);

// Runs body; a run-time error escaping it is reported with `location` and the
// guard answers the default value of body's result (false, 0, empty, nullptr).
// An unreported error is thrown on. Standard-library errors are reported as the
// matching run-time kinds, so nothing reaches Qt's event loop.
template <class F>
auto Guard(std::string_view location, F&& body) -> std::invoke_result_t<F>
{
    using R = std::invoke_result_t<F>;
    try {
        return body();
    } catch (const fw::RuntimeException& e) {
        if (!HandleException(&e, location)) throw;
    } catch (const std::bad_alloc&) {
        fw::OutOfMemoryException e;
        HandleException(&e, location);
    } catch (const std::out_of_range& ex) {
        fw::OutOfBoundsException e(ex.what());
        HandleException(&e, location);
    } catch (const std::exception& ex) {
        fw::RuntimeException e(ex.what());
        HandleException(&e, location);
    }
    if constexpr (!std::is_void_v<R>) return R{};
}

}  // namespace Module_Errors
