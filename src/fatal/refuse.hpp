// The refusal entry points and the one treatment of an error that cannot be handled.
#pragma once

#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::fatal {

// Ends the program with "{what} refused: {why}" and exit code 1. Any thread.
[[noreturn]] void refuse(std::string_view what, std::string_view why);

// The treatment of an error that the caller cannot handle, with the caller's "what":
// Fatal: logs "{what}: raises fatal error {code} {message}" and reports it (returns only for a
// breakpoint code); BadInput: ends with "{what} refused: {why}" and code 1; Recoverable: hands it
// to the recovery hook (the menu's way back to its main menu) and returns.
void treat_error(std::string_view what, const Error& error);

// The recovery path of Recoverable errors, set by the menu engine. Without one the error is
// logged as "recover: {what}: {text}".
void set_recover_hook(void (*hook)(std::string_view what, const Error& error));

}  // namespace zelk::fatal

namespace zelk::process {

// The platform layer's refusal: through the platform hooks' error hook when installed (ending the
// program with "{what} refused: {why}", code 1); before that, a panic whose message is
// "{what}: refused: BadInput(BadInput(\"{why}\"))".
[[noreturn]] void refuse(std::string_view what, std::string_view why);

}  // namespace zelk::process
