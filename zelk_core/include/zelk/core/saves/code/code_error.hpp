// The refusal of a save code: of its text, of its payload, or of a join of its parts. Each kind
// shows one text; `Damaged` and `Refused` carry theirs (bytes that form no code, and a value this
// program does not take).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zelk/base/error.hpp"

namespace zelk::saves::code {

struct SaveCodeError {
    enum class Kind : std::uint8_t { NotACode, Version, PartOfLonger, CheckNumber, Damaged, Refused };
    Kind kind = Kind::NotACode;
    std::uint8_t version = 0;  // the head's version byte of a `Version`
    std::string detail;        // the text of a `Damaged` or `Refused`

    static SaveCodeError not_a_code() { return {Kind::NotACode, 0, {}}; }
    static SaveCodeError of_version(std::uint8_t version) { return {Kind::Version, version, {}}; }
    static SaveCodeError part_of_longer() { return {Kind::PartOfLonger, 0, {}}; }
    static SaveCodeError check_number() { return {Kind::CheckNumber, 0, {}}; }
    static SaveCodeError damaged(std::string_view text) { return {Kind::Damaged, 0, std::string(text)}; }
    static SaveCodeError refused(std::string_view text) { return {Kind::Refused, 0, std::string(text)}; }

    // The text the page shows inside its own message.
    std::string text() const;

    friend bool operator==(const SaveCodeError&, const SaveCodeError&) = default;
};

template <typename T>
using CodeResult = Result<T, SaveCodeError>;
using CodeStatus = Result<void, SaveCodeError>;

inline constexpr std::string_view not_a_code_text = "not a save code";
inline constexpr std::string_view part_of_longer_text = "one part of a longer code: read all its parts";
inline constexpr std::string_view check_number_text = "the save code's check number is wrong";

}  // namespace zelk::saves::code
