// What the Steam session and link tests share: a freshly started binding on the stand-in client
// library, the calls it was given since its start, the answers of the lobby calls as Steam lays
// them out, and a remote user: a socket pair whose near end the stand-in bridges to a connection.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <sys/socket.h>

#include "net/dp_session/wire_records.hpp"
#include "net/password.hpp"
#include "steam_fixture.hpp"
#include "zelk/test/loopback.hpp"
#include "zelk/test/program_lines.hpp"

namespace zelk::test {

class SteamSessionTest : public SteamTest {
  protected:
    const SteamLibrary& lib = use(ZELK_STEAM_API_FULL);
    steam::SteamApi& api = started();

    // The journal starts after the client's start-up lines.
    SteamSessionTest() { lib.zelk_standin_reset(); }
    // The bridges go before their sockets close, so no later descriptor of the number is read.
    ~SteamSessionTest() override { lib.zelk_standin_reset(); }

    std::vector<std::string> calls() const { return lib.journal(); }
    // The network code's program log line came.
    bool logged(const std::string& line) const {
        const auto all = program_lines_.lines();
        return std::find(all.begin(), all.end(), line) != all.end();
    }
    bool called(const std::string& line) const {
        const auto all = calls();
        return std::find(all.begin(), all.end(), line) != all.end();
    }

    // The lobby-created answer: result code, lobby id (packed), cut to `size` bytes.
    static std::vector<std::uint8_t> created_answer(std::int32_t code, std::uint64_t lobby, std::size_t size = 12) {
        std::vector<std::uint8_t> answer(12, 0);
        std::memcpy(answer.data(), &code, 4);
        std::memcpy(answer.data() + 4, &lobby, 8);
        answer.resize(size);
        return answer;
    }
    // The lobby-entered answer with its response code at byte 16.
    static std::vector<std::uint8_t> entered_answer(std::int32_t response) {
        std::vector<std::uint8_t> answer(20, 0);
        std::memcpy(answer.data() + 16, &response, 4);
        return answer;
    }

    // A session of the lobby: its instance id is the lobby's id and the magic.
    static net::dp_session::SessionDesc lobby_session(std::uint64_t lobby, const char (&magic)[9] = "STEAMLBY") {
        net::dp_session::SessionDesc description;
        std::memcpy(description.instance_id.data(), &lobby, 8);
        std::memcpy(description.instance_id.data() + 8, magic, 8);
        return description;
    }

    // A socket pair whose near end the stand-in bridges to the connection; the far end is the
    // remote user's.
    Socket bridged(std::uint32_t connection) {
        int ends[2] = {-1, -1};
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        near_ends_.emplace_back(ends[0]);
        lib.zelk_standin_bridge(connection, ends[0]);
        return Socket(ends[1]);
    }

    static std::span<const std::uint8_t> text_bytes(std::string_view text) {
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }
    // What a host keeps of a password: none for an empty one, else its key with a fresh salt.
    static std::optional<net::password::KeyRecord> kept_key(std::string_view password) {
        if (password.empty()) return std::nullopt;
        return net::password::fresh_record(text_bytes(password));
    }

  private:
    ProgramLines program_lines_;
    std::vector<Socket> near_ends_;
};

}  // namespace zelk::test
