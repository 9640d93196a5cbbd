/*
 * Builds the stage line from a label, a number and a name. stage_line_within calls
 * stage_line_for_entry, which locates the record and calls stage_line_text with stage_name_id as
 * the source of the name. The label callback decides what a refused text does: label_text stops
 * the program, label_text_or_note records the error and goes on.
 */
#include "screens/stages/stage_line.hpp"

#include "fatal/refuse.hpp"
#include "screens/stages/stage_reads.hpp"
#include "screens/value_texts.hpp"

namespace zelk::screens {

namespace {

Result<std::string> stage_label_lookup(const string_table::TextContext& texts, std::uint32_t id) {
    std::string text;
    ZELK_TRY(string_table::push_id_text(texts, text, static_cast<strings::TextId>(id)));
    return text;
}

}  // namespace

std::string label_text(const string_table::TextContext& texts, std::uint32_t id) {
    Result<std::string> text = stage_label_lookup(texts, id);
    if (!text) fatal::refuse("screens::game_screen: a string", text.error().text);
    return std::move(*text);
}

std::string label_text_or_note(const string_table::TextContext& texts, std::optional<Error>& slot, std::uint32_t id) {
    Result<std::string> text = stage_label_lookup(texts, id);
    if (text) return std::move(*text);
    // Only an empty slot is filled, so after several refused labels the caller sees the first one.
    if (!slot) slot = text.error();
    return {};
}

Result<std::string> stage_line_text(const LabelOf& label_of, std::uint32_t label_id, std::uint32_t number,
                                     const records::StageTableRef& ref, const NameIdOf& name_id_of) {
    // The label is looked up before the name id, so with a noting callback its refusal is the one
    // kept if the name's text is refused too.
    std::string line = label_of(label_id);
    line += ' ';
    line += of_six_text(number);
    line += ": ";
    const std::uint32_t name = ZELK_TRY(name_id_of(ref));
    line += label_of(name);
    return line;
}

Result<std::string> stage_line_for_entry(const records::StagesStore& store, const LabelOf& label_of,
                                         const records::StageTableRef& ref, std::uint32_t label_id) {
    const auto record = ZELK_TRY(located_stage_record(store, ref));
    const auto number =
        static_cast<std::uint32_t>(records::stages_store::field_i32(record, records::record_field::number));
    std::string line = ZELK_TRY(stage_line_text(label_of, label_id, number, ref, [&](const records::StageTableRef& r) {
        return stage_name_id(store, r);
    }));
    // The NUL is part of the returned string and counts in its size, which the 256-byte checks
    // below rely on.
    line.push_back('\0');
    return line;
}

Result<std::string> stage_line_within(const records::StagesStore& store, const LabelOf& label_of,
                                      const records::StageTableRef& ref, std::uint32_t label_id) {
    std::string line = ZELK_TRY(stage_line_for_entry(store, label_of, ref, label_id));
    // Since the NUL is counted, 255 characters of text are the most that pass. It is removed only
    // after this check.
    if (line.size() > 256) return Error::bad_input(std::string(stage_line_past_line_buffer));
    line.pop_back();
    return line;
}

Status stage_line_into_buffer(PlainBuffer<256>& buffer, std::string_view line, std::string_view what) {
    // Counts a NUL only if the line carries one: lines from stage_line_for_entry do, those from
    // stage_line_within do not.
    if (line.size() > 256) return Error::bad_input(std::string(stage_line_past_buffer));
    return plain_buffer::write_256(buffer, line, what);
}

}  // namespace zelk::screens
