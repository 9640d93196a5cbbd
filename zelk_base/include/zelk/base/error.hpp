// Errors as values: the three kinds every fallible operation may return, the Result that
// carries them, ZELK_TRY to pass one up, and the panic that stops the current thread.
#pragma once

#include <cstdint>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace zelk {

// Fatal: a stop the game itself raises, with its fault code; BadInput: something given or found
// that cannot be used; Recoverable: the front end goes back to its main menu.
enum class ErrorKind : std::uint8_t { Fatal = 0, BadInput = 1, Recoverable = 2 };

struct Error {
    ErrorKind kind = ErrorKind::BadInput;
    std::string text;
    std::uint32_t code = 0;  // the fault code of a Fatal error; 0 otherwise

    static Error fatal(std::uint32_t code, std::string text) { return {ErrorKind::Fatal, std::move(text), code}; }
    static Error bad_input(std::string text) { return {ErrorKind::BadInput, std::move(text), 0}; }
    static Error recoverable(std::string text) { return {ErrorKind::Recoverable, std::move(text), 0}; }

    friend bool operator==(const Error&, const Error&) = default;
};

std::string_view kind_name(ErrorKind kind);

// The debug form of an error: BadInput("why"), Recover("why"), Fatal(FatalError { code: 0x…, message: "…" }).
std::string debug_form(const Error& error);

// A text quoted with quotes, backslashes and control characters escaped by a backslash.
std::string quoted(std::string_view text);

// Value or error. Marked nodiscard so that an error cannot be dropped by accident. The error
// type is Error everywhere but in readers whose errors carry more (the options document's
// reading errors with their key path).
template <typename T, typename E = Error>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const E& error() const& { return std::get<1>(state_); }
    E&& error() && { return std::get<1>(std::move(state_)); }

    template <typename U>
    T value_or(U&& fallback) const& {
        return ok() ? value() : static_cast<T>(std::forward<U>(fallback));
    }

private:
    std::variant<T, E> state_;
};

template <typename E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(E error) : error_(std::move(error)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const E& error() const& { return error_; }
    E&& error() && { return std::move(error_); }

private:
    E error_{};
    bool failed_ = false;
};

using Status = Result<void>;

inline Status ok() { return {}; }

namespace detail {
template <typename T, typename E>
E take_error(Result<T, E>&& r) { return std::move(r).error(); }
template <typename T, typename E>
T take_value(Result<T, E>&& r) { return std::move(r).value(); }
template <typename E>
inline void take_value(Result<void, E>&&) {}
}  // namespace detail

}  // namespace zelk

// Evaluates a Result; on error returns it from the calling function, else yields its value.
#define ZELK_TRY(expr)                                                                   \
    ({                                                                                   \
        auto zelk_try_result_ = (expr);                                                  \
        if (!zelk_try_result_.ok()) return ::zelk::detail::take_error(std::move(zelk_try_result_)); \
        ::zelk::detail::take_value(std::move(zelk_try_result_));                          \
    })

namespace zelk {

// A fault this thread cannot go on from. Each thread's entry catches it and hands it to the
// fatal report; it never crosses a C callback.
class Panic : public std::runtime_error {
public:
    Panic(std::string message, std::source_location where)
        : std::runtime_error(message), message_(std::move(message)), where_(where) {}
    const std::string& message() const { return message_; }
    const std::source_location& where() const { return where_; }

private:
    std::string message_;
    std::source_location where_;
};

[[noreturn]] void panic(std::string message, std::source_location where = std::source_location::current());

// A hook that sees every panic before it is thrown (the program log's panic line); it returns
// and the panic goes on. Set once by the run entry; a later call replaces it.
void set_panic_hook(void (*hook)(const Panic& panic));

// "file:line:col" of a source location, as report lines name their caller.
std::string location_text(const std::source_location& where);

}  // namespace zelk
