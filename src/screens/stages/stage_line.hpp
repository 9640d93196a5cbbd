// The stage line: a label, the stage's number out of six and the stage's name ("Stage 3/6: ..."),
// as the stage screens' headings and the stage choices' second heading show it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "records/stages_store.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/memory/plain_buffer.hpp"
#include "zelk/base/memory/write_256.hpp"
#include "zelk/base/strings/string_table.hpp"

namespace zelk::screens {

inline constexpr std::string_view stage_line_past_line_buffer = "a stage line past the line buffer";
inline constexpr std::string_view stage_line_past_buffer = "a stage line past its buffer";
inline constexpr std::string_view stage_line_name = "the stage line";
inline constexpr std::string_view second_stage_heading_name = "the second stage heading";
inline constexpr std::uint32_t result_line_label = 1153;
inline constexpr std::uint32_t choice_line_label = 1154;

// A text id's text: the label callbacks of the stage line.
using LabelOf = std::function<std::string(std::uint32_t id)>;
using NameIdOf = std::function<Result<std::uint32_t>(const records::StageTableRef& ref)>;

// The id's text; a refused lookup (only a made text can be refused) stops the program.
std::string label_text(const string_table::TextContext& texts, std::uint32_t id);
// The same, but a refused lookup is kept in the slot (unless one is there) and gives "".
std::string label_text_or_note(const string_table::TextContext& texts, std::optional<Error>& slot, std::uint32_t id);

// The label, " ", the number, "/6: " and the name id's text; a refused name id drops the line.
Result<std::string> stage_line_text(const LabelOf& label_of, std::uint32_t label_id, std::uint32_t number,
                                     const records::StageTableRef& ref, const NameIdOf& name_id_of);

// The stage line of a located record: its `number` and its track entry's name, and a NUL.
// Refusals: the record's (`end_mark_as_record`), the pack check's, the track entry's.
Result<std::string> stage_line_for_entry(const records::StagesStore& store, const LabelOf& label_of,
                                         const records::StageTableRef& ref, std::uint32_t label_id);

// The line without its NUL, once the line with it fits 256 bytes (else
// `stage_line_past_line_buffer`): the section heading's line (label 1153) and the choices' (1154).
Result<std::string> stage_line_within(const records::StagesStore& store, const LabelOf& label_of,
                                      const records::StageTableRef& ref, std::uint32_t label_id);

// A built line (with its NUL) into a 256-byte text buffer: more than 256 bytes is
// `stage_line_past_buffer`; the buffer's own refusal names `what`.
Status stage_line_into_buffer(PlainBuffer<256>& buffer, std::string_view line, std::string_view what);

}  // namespace zelk::screens
