// The function-list interpreter: runs one list of the table from a position to its end, one
// opcode's step at a time, and stops at the first step that fails. The menus' screen loop is its
// only caller (it decodes a program slot into the key).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "screens/fn_list/fn_lists.hpp"
#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens {

// The key of a list and a start position: bit 0 names no list, bits 16..31 the list number,
// bits 32..47 the position (the menus' `ProgramKey`).
using FnListKey = std::uint64_t;

// One opcode's step, given the drawing context (the owners the front end holds).
using OpcodeStep = Status (*)(Owners&);
using OpcodeSteps = std::array<OpcodeStep, opcode_count>;

// Runs the key's list over the given steps: Ok for a key without a list, for a position at the
// list's end or when every step answers Ok; else the first failing step's error. A list number
// past the table, or a position past its list's end, is a fault of the program: the fatal path.
Status run_fn_list_with(Owners& owners, FnListKey key, const OpcodeSteps& steps);
// The same over the opcodes' own steps.
Status run_fn_list(Owners& owners, FnListKey key);

// The opcodes' steps and their names, by opcode.
const OpcodeSteps& opcode_steps();
std::string_view opcode_name(std::uint8_t opcode);

}  // namespace zelk::screens
