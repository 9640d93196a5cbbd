/*
 * Converts between a session error, its message text, its result code and the one-word
 * SessionResult. One table indexed by variant number serves both directions: text and code are
 * read by index, and a received code is searched for in it. A code the table lacks travels beside
 * variant 15, so it can be stored and sent on unchanged.
 */
#include "net/dp_session/error.hpp"

#include <array>
#include <string_view>

#include <fmt/format.h>

namespace zelk::net::dp_session {

namespace {

// A row's index is its variant number, so a row added or moved must keep step with
// SessionErrorKind and known_error_count.
struct KnownError {
    std::string_view text;
    std::uint32_t code;
};

// In variant order.
constexpr std::array<KnownError, known_error_count> known_errors{{
    {"only the host may do that", 0x8877000Au},
    {"the connection is already set", 0x88770005u},
    {"the session could not be hosted", 0x88770046u},
    {"the session takes no more players", 0x88770028u},
    {"no such group", 0x8877009Bu},
    {"the call's parameters are not valid", 0x80070057u},
    {"the password is wrong", 0x887700E1u},
    {"no such player", 0x88770096u},
    {"no connection to the host", 0x887700AAu},
    {"the session takes no new players", 0x8877014Au},
    {"the session is not among those found", 0x887700DCu},
    {"the session is lost", 0x88770136u},
    {"the host did not answer in time", 0x887700F0u},
    {"no connection or session yet", 0x88770140u},
    {"the other machine runs another version", 0x887700E0u},
}};

}  // namespace

std::string error_text(const SessionError& error) {
    if (error.variant() < known_error_count) return std::string(known_errors[error.variant()].text);
    return fmt::format("error {:#x}", error.other_code);
}

std::uint32_t result_code(const SessionError& error) {
    if (error.variant() < known_error_count) return known_errors[error.variant()].code;
    return error.other_code;
}

SessionResult SessionResult::failure(const SessionError& error) {
    // Only variant 15 fills the high half. A wrong password is the word 6; variant 15 with code
    // 0x80004005 is 0x800040050000000F.
    const std::uint32_t high = error.kind == SessionErrorKind::OtherCode ? error.other_code : 0;
    return {std::uint64_t{high} << 32 | error.variant()};
}

SessionError SessionResult::error() const {
    const auto low = static_cast<std::uint32_t>(word);
    // Success is tested first because its low half, all ones, would also pass the next test and
    // turn its value into an error code.
    if (ok()) return {SessionErrorKind::OtherCode, 0};
    if (low >= known_error_count) return {SessionErrorKind::OtherCode, static_cast<std::uint32_t>(word >> 32)};
    return {static_cast<SessionErrorKind>(low), 0};
}

std::pair<std::uint32_t, std::uint32_t> error_code(const SessionResult& result) {
    if (result.ok()) return {0, result.value()};
    return {result_code(result.error()), 0};
}

// The value counts only with code 0: 0x887700E1 gives variant 6 whatever value came with it.
SessionResult error_from_code(std::uint32_t code, std::uint32_t value) {
    if (code == 0) return SessionResult::success(value);
    for (std::uint32_t v = 0; v < known_error_count; ++v) {
        if (known_errors[v].code == code) return SessionResult::failure({static_cast<SessionErrorKind>(v), 0});
    }
    return SessionResult::failure({SessionErrorKind::OtherCode, code});
}

}  // namespace zelk::net::dp_session
