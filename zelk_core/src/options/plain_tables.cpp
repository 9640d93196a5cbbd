// The readers and writers of the network, pages and cars tables, which hold plain numbers,
// texts and lists.
#include "zelk/core/options/cars.hpp"
#include "zelk/core/options/network.hpp"
#include "zelk/core/options/pages.hpp"
#include "zelk/core/options/record.hpp"

namespace zelk::options::document {

namespace {

// Binds the element reader to the list reader, giving a plain one-argument function that can be
// named as a template argument in the rules below.
Read<std::vector<std::uint32_t>> read_word_list(const Value& value) { return read_list<std::uint32_t>(value, read_u32); }
Read<std::vector<std::uint8_t>> read_byte_list(const Value& value) { return read_list<std::uint8_t>(value, read_u8); }

// The last four may be missing. The writer never puts out the password and leaves out an empty
// last_host, so a table it wrote has to be readable without them.
const std::array<FieldRule<NetworkView>, 9> network_rules{
    required<&NetworkView::machine_name, read_string>("machine_name"),
    required<&NetworkView::most_players, read_u32>("most_players"),
    required<&NetworkView::host_address, read_string>("host_address"),
    required<&NetworkView::port, read_u32>("port"),
    required<&NetworkView::saved_connection, read_string>("saved_connection"),
    defaulted<&NetworkView::password, read_string>("password"),
    defaulted<&NetworkView::password_key, read_string>("password_key"),
    defaulted<&NetworkView::password_salt, read_string>("password_salt"),
    defaulted<&NetworkView::last_host, read_string>("last_host"),
};

// Only the kinds of value are settled here. How many entries each list must have is tested later,
// in apply_document.
const std::array<FieldRule<PagesView>, 6> pages_rules{
    required<&PagesView::switches, read_word_list>("switches"),
    required<&PagesView::audio, read_word_list>("audio"),
    required<&PagesView::services, read_u32>("services"),
    required<&PagesView::event_kept, read_u32>("event_kept"),
    required<&PagesView::race_settings, read_u32>("race_settings"),
    required<&PagesView::arcade_levels_won, read_byte_list>("arcade_levels_won"),
};

// The numbers are read as 64-bit integers, because a list may hold negative values as well as
// unsigned ones. words_of_number_list later checks that each fits 32 bits and that the list is not
// too long.
const std::array<FieldRule<CarsView>, 2> cars_rules{
    required<&CarsView::first_numbers, read_integer_list>("first_numbers"),
    required<&CarsView::second_numbers, read_integer_list>("second_numbers"),
};

}  // namespace

Read<NetworkView> read_network(const Value& value) { return read_record(value, "NetworkView", network_rules); }

// Collects the values in a table of its own and hangs it under `network`, as the other writers
// here do with their keys. A password that was read from a document is therefore gone from the
// next one written.
void write_network(Table& document, const NetworkView& network) {
    Table table;
    put(table, "machine_name", Value(network.machine_name));
    put(table, "most_players", integer_value(network.most_players));
    put(table, "host_address", Value(network.host_address));
    put(table, "port", integer_value(network.port));
    put(table, "saved_connection", Value(network.saved_connection));
    // The password's text never reaches the file, only its key and salt, both always written (empty
    // for none) so that a cleared password does not leave the file's old key in place.
    put(table, "password_key", Value(network.password_key));
    put(table, "password_salt", Value(network.password_salt));
    // Left out when empty, which the reader takes as the default.
    if (!network.last_host.empty()) put(table, "last_host", Value(network.last_host));
    put(document, "network", Value(std::move(table)));
}

Read<PagesView> read_pages(const Value& value) { return read_record(value, "PagesView", pages_rules); }

// The switches and audio lists go out at full length, because exact_words accepts no shorter list
// on the way back.
void write_pages(Table& document, const PagesView& pages) {
    Table table;
    put(table, "switches", integer_array(pages.switches));
    put(table, "audio", integer_array(pages.audio));
    put(table, "services", integer_value(pages.services));
    put(table, "event_kept", integer_value(pages.event_kept));
    put(table, "race_settings", integer_value(pages.race_settings));
    // Written as an array of numbers, one for each byte, and not as text.
    put(table, "arcade_levels_won", integer_array(pages.arcade_levels_won));
    put(document, "pages", Value(std::move(table)));
}

Read<CarsView> read_cars(const Value& value) { return read_record(value, "CarsView", cars_rules); }

// The numbers are signed, so an end mark inside a list is written as -1 and turns back into the
// same word when read.
void write_number_list(Table& table, std::string_view key, const std::vector<std::int64_t>& numbers) {
    put(table, key, integer_array(numbers));
}

// The end marks at the tails are already gone, so these lists may be shorter than their room in
// the model, or empty.
void write_cars(Table& document, const CarsView& cars) {
    Table table;
    write_number_list(table, "first_numbers", cars.first_numbers);
    write_number_list(table, "second_numbers", cars.second_numbers);
    put(document, "cars", Value(std::move(table)));
}

}  // namespace zelk::options::document
