// The `network` table of the options document: the machine's name, the most players, the
// host's address, the port, the saved connection (a GUID as text), the host password's key and
// salt (hex) and the last host. A password text is read from older files and never written.
#pragma once

#include <cstdint>
#include <string>

#include "zelk/core/options/values.hpp"

namespace zelk::options::document {

struct NetworkView {
    std::string machine_name;
    std::uint32_t most_players = 0;
    std::string host_address;
    std::uint32_t port = 0;
    std::string saved_connection;
    std::string password;       // read only
    std::string password_key;   // empty for none
    std::string password_salt;  // empty for none
    std::string last_host;  // written only when not empty
    friend bool operator==(const NetworkView&, const NetworkView&) = default;
};

Read<NetworkView> read_network(const Value& value);
void write_network(Table& document, const NetworkView& network);

}  // namespace zelk::options::document
