/*
 * Turns the options model into a document of tables and back. On the way out, document_of builds
 * typed views of each part and write_options_document puts them behind a version number. On the
 * way back, apply_document lays the views over a fresh default model and gives a message instead
 * of a model as soon as something does not fit. Record blocks are cut into views that carry both
 * the raw bytes and the names as text, and the text is written over the bytes when the block is
 * rebuilt. The validity check runs this same way back, so it accepts just what can be applied.
 */
#include "zelk/core/options/model_document.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>

#include <fmt/format.h>

namespace zelk::options::document {

namespace {

// Read as a signed number this is -1, which is how a mark in the middle of a car list shows in the
// document.
constexpr std::uint32_t end_mark = 0xFFFFFFFF;

// Two digits, so that the keys sort as text in the order of their indexes: 5 gives event_05 and 11
// gives event_11.
std::string event_key(std::size_t index) { return fmt::format("event_{:02}", index); }
std::string rally_key(std::size_t index) { return fmt::format("rally_{}", index); }

// Hexadecimal digits of either case, a plus sign allowed in front.
std::optional<std::uint32_t> hex_number(std::string_view text) {
    // Only one plus is taken off. A plus with nothing behind it is then caught by the test for
    // empty text.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        // The cast matters: a char above 127 may be negative, and isxdigit is undefined for such
        // values.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        // There is no test for overflow, so digits beyond eight would push the first ones out. The
        // callers here pass eight, four or two digits. Example: 2F gives 2 * 16 + 15 = 47.
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// N is the size of one record, and the views come out in block order. An empty block gives an
// empty list.
template <std::size_t N>
std::vector<RawView<N>> views_of_block(const RawLayout& layout, std::span<const std::uint8_t> block) {
    std::vector<RawView<N>> out;
    for (std::size_t at = 0; at < block.size(); at += N) {
        // Stands before subspan, which must not be asked for bytes past the end. Block lengths are
        // fixed by the program and not by the user's input, hence a panic and not an error
        // message.
        if (at + N > block.size()) panic("a record block that is not a whole number of records");
        out.push_back(raw_view_of<N>(layout, block.subspan(at, N)));
    }
    return out;
}

// The way back from views_of_block. The count must match exactly, because the finished block is
// copied into a place of fixed size.
template <std::size_t N>
Result<std::vector<std::uint8_t>, std::string> block_of_views(const RawLayout& layout, const std::vector<RawView<N>>& views,
                                                              std::size_t count, std::string_view context) {
    if (views.size() != count) return fmt::format("{} has {} entries, {} wanted", context, views.size(), count);
    std::vector<std::uint8_t> block;
    block.reserve(N * count);
    for (const RawView<N>& view : views) {
        // Works on a copy, so the caller's view stays as it was. The names go in after the raw
        // bytes and so replace whatever name the bytes held.
        Image<N> record = view.bytes;
        ZELK_TRY(raw_names_into(layout, view.names, record.all_mut()));
        block.insert(block.end(), record.data(), record.data() + N);
    }
    return block;
}

// Hands the list on unchanged if its length is right. The old binary file stores these lists at a
// fixed length with no count, so a list of another length would put all that follows it out of
// place.
Result<std::vector<std::uint32_t>, std::string> exact_words(const std::vector<std::uint32_t>& list, std::size_t wanted,
                                                            std::string_view key) {
    if (list.size() != wanted) return fmt::format("{} has {} entries, {} wanted", key, list.size(), wanted);
    return list;
}

// Bytes as lower-case hex digits, two a byte.
std::string hex_text(std::span<const std::uint8_t> bytes) {
    // Two digits are kept even for small values, so 0A FF becomes 0aff and hex_into can split the
    // text into pairs.
    std::string text;
    for (const std::uint8_t b : bytes) text += fmt::format("{:02x}", b);
    return text;
}

// Exactly two hex digits for each byte of `into`; `key` names the value in the message.
Result<void, std::string> hex_into(std::string_view text, std::string_view key, std::span<std::uint8_t> into) {
    const std::string refusal = fmt::format("{} is not {} hex digits", key, into.size() * 2);
    // Checked first, so that each substr below gets a full pair.
    if (text.size() != into.size() * 2) return refusal;
    for (std::size_t i = 0; i < into.size(); ++i) {
        const std::string_view pair = text.substr(2 * i, 2);
        // hex_number would take +5 as the single digit 5, so a pair that starts with a plus is
        // turned away before it gets there.
        const auto byte = pair.front() == '+' ? std::nullopt : hex_number(pair);
        if (!byte) return refusal;
        into[i] = static_cast<std::uint8_t>(*byte);
    }
    return {};
}

}  // namespace

// The first three groups are numbers in the machine's byte order, while the last eight bytes are
// printed as they stand. On a little-endian machine the bytes 78 56 34 12 at the start therefore
// print as 12345678.
std::string guid_text(std::span<const std::uint8_t, 16> b) {
    std::uint32_t first;
    std::uint16_t second;
    std::uint16_t third;
    std::memcpy(&first, b.data(), 4);
    std::memcpy(&second, b.data() + 4, 2);
    std::memcpy(&third, b.data() + 6, 2);
    return fmt::format("{:08X}-{:04X}-{:04X}-{:02X}{:02X}-{:02X}{:02X}{:02X}{:02X}{:02X}{:02X}", first, second, third,
                       b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
}

// The way back from guid_text. Space around the text and outer braces are optional, and the digits
// may be of either case.
Result<std::array<std::uint8_t, 16>, std::string> guid_bytes(std::string_view text) {
    // Made before anything is trimmed, so the message quotes the text as it was given.
    const std::string refusal = fmt::format("'{}' is not a GUID (XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX)", text);
    std::string_view rest = text;
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) rest.remove_suffix(1);
    while (!rest.empty() && rest.front() == '{') rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == '}') rest.remove_suffix(1);
    std::vector<std::string_view> parts;
    // The loop ends at the last part, the one with no dash behind it. Two dashes in a row give an
    // empty part, which the length test below then refuses.
    for (std::size_t start = 0;;) {
        const std::size_t dash = rest.find('-', start);
        parts.push_back(rest.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start));
        if (dash == std::string_view::npos) break;
        start = dash + 1;
    }
    constexpr std::size_t lengths[] = {8, 4, 4, 4, 12};
    if (parts.size() != 5) return refusal;
    // Lengths are tested before digits are read. This keeps the first number within 32 bits and
    // the next two within 16, and makes sure the last two parts join to 16 characters.
    for (std::size_t i = 0; i < 5; ++i) {
        if (parts[i].size() != lengths[i]) return refusal;
    }
    std::array<std::uint8_t, 16> out{};
    const auto first = hex_number(parts[0]);
    const auto second = hex_number(parts[1]);
    const auto third = hex_number(parts[2]);
    if (!first || !second || !third) return refusal;
    // Nothing is lost here, as the part has four characters at most to give a value. The narrower
    // type is needed so that memcpy takes the right two bytes.
    const auto second16 = static_cast<std::uint16_t>(*second);
    const auto third16 = static_cast<std::uint16_t>(*third);
    std::memcpy(out.data(), &*first, 4);
    std::memcpy(out.data() + 4, &second16, 2);
    std::memcpy(out.data() + 6, &third16, 2);
    // The dash between the last two groups has no meaning for the bytes, so both are joined and
    // read as eight pairs.
    const std::string tail = std::string(parts[3]) + std::string(parts[4]);
    for (std::size_t i = 0; i < 8; ++i) {
        const auto byte = hex_number(std::string_view(tail).substr(2 * i, 2));
        if (!byte) return refusal;
        out[8 + i] = static_cast<std::uint8_t>(*byte);
    }
    return out;
}

// Drops the end marks at the tail, so the document shows only the part in use. A mark further in
// is kept: 5, mark, 7, mark, mark becomes 5, -1, 7. A list of nothing but marks becomes empty.
std::vector<std::int64_t> number_list_of(const std::vector<std::uint32_t>& words) {
    std::size_t kept = words.size();
    while (kept > 0 && words[kept - 1] == end_mark) --kept;
    std::vector<std::int64_t> out;
    for (std::size_t i = 0; i < kept; ++i) out.push_back(static_cast<std::int32_t>(words[i]));
    return out;
}

// The way back from number_list_of: checks each number, then fills the list up to `room` with end
// marks. An empty list becomes all marks.
Result<std::vector<std::uint32_t>, std::string> words_of_number_list(const std::vector<std::int64_t>& numbers,
                                                                     std::size_t room, std::string_view key) {
    if (numbers.size() > room) return fmt::format("{} has {} entries, {} at most", key, numbers.size(), room);
    std::vector<std::uint32_t> words;
    for (const std::int64_t n : numbers) {
        // Signed and unsigned readings of a word are both let in, so -1 and 4294967295 give the
        // same word, the end mark.
        if (n < -2147483648LL || n > 4294967295LL) return fmt::format("{}: {} does not fit a dword", key, n);
        words.push_back(static_cast<std::uint32_t>(n));
    }
    // A full list needs an end mark or nothing but zeros (the defaults): the car lists are read
    // up to their first end mark.
    const bool marked = std::find(words.begin(), words.end(), end_mark) != words.end();
    const bool zeros = std::all_of(words.begin(), words.end(), [](std::uint32_t w) { return w == 0; });
    // With room for 4, the list 1, 2, 3 gets a mark as its fourth word and 1, 2, -1, 4 passes
    // because it holds one. The list 1, 2, 3, 4 is refused, which is why the message gives room -
    // 1 as the limit.
    if (words.size() == room && !marked && !zeros) {
        return fmt::format("{} has {} entries, {} at most", key, numbers.size(), room - 1);
    }
    words.resize(room, end_mark);
    return words;
}

// `player` counts from 0, and at() throws for one out of range.
PlayerView player_view(const OptionsModel& model, std::size_t player) {
    const model::PlayerPart& part = model.players.at(player);
    PlayerView view;
    view.record = raw_view_of<player_record_bytes>(player_layout, part.record.all());
    // Slot 0 belongs to the `name` key, the first in player_layout. Its text is kept in a block of
    // its own outside the record, so it has to be filled in here.
    view.record.names[0] = field_text(part.name.all());
    view.controller_device = part.controller_device;
    view.profiles = part.profiles;
    return view;
}

// Rebuilds the two byte blocks of a player. The device and the profiles are not part of either, so
// apply_document carries them over itself.
Result<PlayerBlocks, std::string> player_record_from_view(const PlayerView& view) {
    PlayerBlocks blocks;
    blocks.record.put_bytes(0, view.record.bytes.all());
    // Must follow the copy of the raw bytes, which would otherwise overwrite the names.
    ZELK_TRY(raw_names_into(player_layout, view.record.names, blocks.record.all_mut()));
    const auto name = ZELK_TRY(text_to_field(view.record.names[0], name_field_size, "name"));
    blocks.name.put_bytes(0, name);
    return blocks;
}

std::vector<StageRecordView> stage_records_from_block(std::span<const std::uint8_t> block) {
    return views_of_block<stage_record_bytes>(stage_record_layout, block);
}

std::vector<BestTimeView> best_times_from_block(std::span<const std::uint8_t> block) {
    return views_of_block<best_time_record_bytes>(best_time_layout, block);
}

Result<std::vector<std::uint8_t>, std::string> stage_block_from_views(const std::vector<StageRecordView>& views,
                                                                      std::size_t count, std::string_view context) {
    return block_of_views(stage_record_layout, views, count, context);
}

// The count is fixed at 20 records here, while stage blocks come in two lengths and leave the
// count to the caller.
Result<std::vector<std::uint8_t>, std::string> rally_block_from_views(std::string_view context,
                                                                      const std::vector<BestTimeView>& views) {
    return block_of_views(best_time_layout, views, 20, context);
}

Document document_of(const OptionsModel& model) {
    Document doc;
    doc.display = model.display;
    // sound_words is a list of member pointers. apply_document goes through the same list, so
    // index i means the same field in both directions.
    for (std::size_t i = 0; i < sound_word_count; ++i) doc.sound.words[i] = model.sound.*model::sound_words[i];
    // Only the low byte decides: 0x100 counts as off and 0x101 as on.
    doc.sound.sound_in_background = (model.sound.sound_in_background & 0xFF) != 0;
    const std::optional<model::PasswordKey>& kept = model.network.password_key;
    // The values are given by position and must follow the order of NetworkView's fields. The
    // empty braces fill the password's place, so its text is never copied out of the model. With
    // no key kept, both hex texts are empty, which apply_document takes to mean none.
    doc.network = {field_text(model.network.machine_name.all()),
                   model.network.most_players,
                   field_text(model.network.host_address.all()),
                   model.network.port,
                   guid_text(model.network.saved_connection.all()),
                   {},
                   kept ? hex_text(kept->key) : std::string(),
                   kept ? hex_text(kept->salt) : std::string(),
                   field_text(model.network.last_host.all())};
    doc.pages = {model.pages.switches, model.pages.audio, model.pages.services, model.pages.event_kept,
                 model.pages.race_settings,
                 std::vector<std::uint8_t>(model.pages.arcade_levels_won.data(), model.pages.arcade_levels_won.data() + 6)};
    doc.cars = {number_list_of(model.cars.first_numbers), number_list_of(model.cars.second_numbers)};
    for (std::size_t n = 0; n < 4; ++n) doc.players.players[n] = player_view(model, n);
    doc.records.tyre_change_holder = field_text(model.records.tyre_change_holder.all());
    doc.records.tyre_change_time = model.records.tyre_change_time;
    doc.records.championship = stage_records_from_block(model.records.championship.all());
    // The keys follow the array index, so event_00 is events[0]. The binary file's order, which
    // starts with event 05, plays no part here.
    for (std::size_t i = 0; i < model::event_count; ++i) {
        doc.records.events[event_key(i)] = stage_records_from_block(model.records.events[i].all());
    }
    for (std::size_t i = 0; i < model::rally_count; ++i) {
        doc.records.rallies[rally_key(i)] = best_times_from_block(model.records.rallies[i].all());
    }
    doc.kept = model.kept;
    return doc;
}

// The version is put in first, ahead of the sections merged in after it.
Table write_options_document(const OptionsModel& model) {
    Table table;
    put(table, "version", integer_value(current_version));
    merge_table(table, write_document(document_of(model)));
    return table;
}

// Takes the document by value so that the devices and profiles can be moved out of it. All work is
// done on a local model, so a failure leaves the caller with a message and no half-filled options.
Result<OptionsModel, std::string> apply_document(Document doc) {
    OptionsModel model = model::default_options();
    model.display = std::move(doc.display);
    for (std::size_t i = 0; i < sound_word_count; ++i) model.sound.*model::sound_words[i] = doc.sound.words[i];
    // Stored as plain 1 or 0, so any other bits the word once had do not survive a trip through
    // the document.
    model.sound.sound_in_background = doc.sound.sound_in_background ? 1 : 0;
    model.kept = doc.kept;

    // Turns a text into field bytes and copies them. The copy itself tests nothing, so `into` must
    // have at least as many bytes as text_to_field gives for `room`.
    const auto field = [](std::string_view text, std::size_t room, std::string_view key,
                          std::span<std::uint8_t> into) -> Result<void, std::string> {
        const auto bytes = ZELK_TRY(text_to_field(text, room, key));
        std::memcpy(into.data(), bytes.data(), bytes.size());
        return {};
    };
    model::NetworkPart& network = model.network;
    ZELK_TRY(field(doc.network.machine_name, 64, "machine_name", network.machine_name.all_mut()));
    ZELK_TRY(field(doc.network.host_address, 64, "host_address", network.host_address.all_mut()));
    network.most_players = doc.network.most_players;
    network.port = doc.network.port;
    const auto guid = ZELK_TRY(guid_bytes(doc.network.saved_connection));
    network.saved_connection.put_bytes(0, guid);
    ZELK_TRY(field(doc.network.password, 64, "password", network.password.all_mut()));
    // Both texts empty means that no key is kept. If only one is given, the other fails its length
    // test and the document is refused.
    if (!doc.network.password_key.empty() || !doc.network.password_salt.empty()) {
        model::PasswordKey kept;
        ZELK_TRY(hex_into(doc.network.password_key, "password_key", kept.key));
        ZELK_TRY(hex_into(doc.network.password_salt, "password_salt", kept.salt));
        // Set only once both halves have been read, so the model never holds a key without its
        // salt.
        network.password_key = kept;
    }
    ZELK_TRY(field(doc.network.last_host, 64, "last_host", network.last_host.all_mut()));

    model.pages.switches = ZELK_TRY(exact_words(doc.pages.switches, model::switch_words, "pages.switches"));
    model.pages.audio = ZELK_TRY(exact_words(doc.pages.audio, model::audio_words, "pages.audio"));
    // The same six bytes that document_of writes. Fewer are not filled up with zeros.
    if (doc.pages.arcade_levels_won.size() != 6) {
        return fmt::format("{} has {} entries, {} wanted", "arcade_levels_won", doc.pages.arcade_levels_won.size(), 6);
    }
    model.pages.arcade_levels_won.put_bytes(0, doc.pages.arcade_levels_won);
    model.pages.services = doc.pages.services;
    model.pages.event_kept = doc.pages.event_kept;
    model.pages.race_settings = doc.pages.race_settings;

    // Unlike the page lists, the car lists may be shorter than their room, since their tails were
    // cut off on writing.
    model.cars.first_numbers =
        ZELK_TRY(words_of_number_list(doc.cars.first_numbers, model::first_number_words, "first_numbers"));
    model.cars.second_numbers =
        ZELK_TRY(words_of_number_list(doc.cars.second_numbers, model::second_number_words, "second_numbers"));

    for (std::size_t n = 0; n < 4; ++n) {
        const PlayerBlocks blocks = ZELK_TRY(player_record_from_view(doc.players.players[n]));
        model.players[n].record = blocks.record;
        model.players[n].name = blocks.name;
        model.players[n].controller_device = std::move(doc.players.players[n].controller_device);
        model.players[n].profiles = std::move(doc.players.players[n].profiles);
    }

    ZELK_TRY(field(doc.records.tyre_change_holder, 32, "tyre_change_holder", model.records.tyre_change_holder.all_mut()));
    model.records.tyre_change_time = doc.records.tyre_change_time;
    // 66 records for the championship, against 7 for each event below.
    const auto championship = ZELK_TRY(stage_block_from_views(doc.records.championship, 66, "records.championship"));
    model.records.championship.put_bytes(0, championship);
    for (std::size_t i = 0; i < model::event_count; ++i) {
        const std::string key = event_key(i);
        const auto found = doc.records.events.find(key);
        // A missing event is an error and does not fall back to the default records. Keys that
        // match no event are not looked at here.
        if (found == doc.records.events.end()) return fmt::format("records.events.{} is missing", key);
        const auto block = ZELK_TRY(stage_block_from_views(found->second, 7, "records.events." + key));
        model.records.events[i].put_bytes(0, block);
    }
    for (std::size_t i = 0; i < model::rally_count; ++i) {
        const std::string key = rally_key(i);
        const auto found = doc.records.rallies.find(key);
        if (found == doc.records.rallies.end()) return fmt::format("records.rallies.{} is missing", key);
        const auto block = ZELK_TRY(rally_block_from_views("records.rallies." + key, found->second));
        model.records.rallies[i].put_bytes(0, block);
    }
    return model;
}

// Both steps are needed: the first turns the table into views, and the second tests lengths, hex
// digits, number ranges and the presence of every event and rally. The model it builds is thrown
// away.
bool document_is_valid(const Table& table) {
    auto read = read_document(Value(table));
    if (!read) return false;
    return apply_document(std::move(read).value()).ok();
}

// Merges key by key, going down only where both sides hold a table; in all other cases the
// source's value takes the place. Merging {a: {x: 9}} into {a: {x: 1, y: 2}} gives {a: {x: 9, y:
// 2}}. Arrays are replaced whole, and keys found only in the target stay.
void merge_table(Table& target, Table source) {
    for (auto& [key, value] : source) {
        auto found = target.find(key);
        if (found != target.end() && found->second.is_table() && value.is_table()) {
            merge_table(found.value().as_table(), std::move(value.as_table()));
        } else {
            put(target, key, std::move(value));
        }
    }
}

}  // namespace zelk::options::document
