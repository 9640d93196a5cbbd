// The session layer's one error type: sixteen variants, each with its message text and the
// 32-bit result code that travels in refusal and reply frames (facility 0x877 in the manner of
// the era's DirectPlay). A code that is none of the fifteen known ones is kept as it came.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace zelk::net::dp_session {

enum class SessionErrorKind : std::uint8_t {
    HostOnly = 0,
    ConnectionSet = 1,
    NotHosted = 2,
    NoMorePlayers = 3,
    NoSuchGroup = 4,
    InvalidParameters = 5,
    WrongPassword = 6,
    NoSuchPlayer = 7,
    NoConnectionToHost = 8,
    NoNewPlayers = 9,
    NotFound = 10,
    SessionLost = 11,
    HostTooSlow = 12,
    NoSessionYet = 13,
    OtherVersion = 14,
    OtherCode = 15,
};

inline constexpr std::uint32_t known_error_count = 15;

struct SessionError {
    SessionErrorKind kind = SessionErrorKind::OtherCode;
    std::uint32_t other_code = 0;  // the code a variant 15 carries

    std::uint32_t variant() const { return static_cast<std::uint32_t>(kind); }
    friend bool operator==(const SessionError&, const SessionError&) = default;
};

// The message text: "the password is wrong", ...; variant 15 "error 0x" and its code in
// lower-case hexadecimal without leading zeros.
std::string error_text(const SessionError& error);
// The result code of an error (variant 15: the code it carries).
std::uint32_t result_code(const SessionError& error);

// A result in one 64-bit word: the low half the variant number, all ones for a success; the
// high half a success's value or the code of variant 15.
struct SessionResult {
    std::uint64_t word = 0xFFFFFFFFu;

    static SessionResult success(std::uint32_t value = 0) { return {std::uint64_t{value} << 32 | 0xFFFFFFFFu}; }
    static SessionResult failure(const SessionError& error);

    bool ok() const { return static_cast<std::uint32_t>(word) == 0xFFFFFFFFu; }
    std::uint32_t value() const { return ok() ? static_cast<std::uint32_t>(word >> 32) : 0; }
    // The error of a failed result; a success gives variant 15 with code 0, which no failure holds.
    SessionError error() const;
    friend bool operator==(const SessionResult&, const SessionResult&) = default;
};

// (code, value): a success gives (0, its value), an error (its code, 0).
std::pair<std::uint32_t, std::uint32_t> error_code(const SessionResult& result);
// Code 0 gives a success with the value; a known code its variant; any other code variant 15.
SessionResult error_from_code(std::uint32_t code, std::uint32_t value);

}  // namespace zelk::net::dp_session
