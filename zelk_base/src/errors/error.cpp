/*
 * Turns errors and source positions into text and raises panics. debug_form picks a layout by the
 * error's kind and passes the text through quoted, so quotes and control characters come out
 * escaped. A kind outside the enum still gives a result: "Unknown" from kind_name, the bare quoted
 * text from debug_form.
 */
#include "zelk/base/error.hpp"

#include <fmt/format.h>

#include <atomic>

namespace zelk {

std::string_view kind_name(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::Fatal: return "Fatal";
        case ErrorKind::BadInput: return "BadInput";
        case ErrorKind::Recoverable: return "Recoverable";
    }
    return "Unknown";
}

std::string quoted(std::string_view text) {
    std::string out = "\"";
    // Unsigned, so bytes from 0x80 up do not count as below 0x20 and UTF-8 sequences pass through
    // unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += fmt::format("\\u{{{:x}}}", c);
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

std::string debug_form(const Error& error) {
    switch (error.kind) {
        case ErrorKind::Fatal:
            return fmt::format("Fatal(FatalError {{ code: {:#x}, message: {} }})", error.code, quoted(error.text));
        case ErrorKind::BadInput: return fmt::format("BadInput({})", quoted(error.text));
        case ErrorKind::Recoverable: return fmt::format("Recoverable(Recover({}))", quoted(error.text));
    }
    return quoted(error.text);
}

std::string location_text(const std::source_location& where) {
    return fmt::format("{}:{}:{}", where.file_name(), where.line(), where.column());
}

namespace {
std::atomic<void (*)(const Panic&)> panic_hook{nullptr};
}

void set_panic_hook(void (*hook)(const Panic&)) { panic_hook.store(hook); }

void panic(std::string message, std::source_location where) {
    Panic raised(std::move(message), where);
    // The hook runs before the throw, so it sees the panic even when a caller catches it.
    if (auto hook = panic_hook.load()) hook(raised);
    throw raised;
}

}  // namespace zelk
