// A small replay file for tests: its header, notes (chunked only), some body bytes, then the
// index, with knobs for the magic, version, entry count and notes size. Its blocks are empty
// plain blocks, and its header names a one-car race on stage 3; the name the replay pages show
// (header bytes 16..47) is `name`, cut to 31 bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "zelk/core/replay/format.hpp"

namespace zelk::test {

struct ReplayFile {
    std::string magic;  // by the version when empty: "ZELR" for the chunked one, else "REPL"
    std::uint32_t version = replay_format::version_blocks;
    std::uint32_t entries = 3;
    std::vector<std::uint8_t> notes;
    std::optional<std::uint32_t> notes_size;  // the header's word; the notes' own size when none
    std::string name;

    template <typename T>
    static void put(std::vector<std::uint8_t>& bytes, std::size_t at, T value) {
        std::memcpy(bytes.data() + at, &value, sizeof value);
    }

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out(replay_format::header_size);
        const std::string mark = !magic.empty() ? magic : version == replay_format::version_chunked ? "ZELR" : "REPL";
        std::memcpy(out.data(), mark.data(), 4);
        put(out, replay_format::header_version_at, version);
        std::memcpy(out.data() + 16, name.data(), std::min<std::size_t>(name.size(), 31));
        for (std::size_t i = 0; i < replay_format::settings_size; ++i)
            out[replay_format::header_settings_at + i] = static_cast<std::uint8_t>(i);
        // The setting words: stage 3, game mode 0, one player, one car of model 3.
        constexpr std::uint32_t settings[] = {3, 0, 1, 1, 3};
        for (std::size_t word = 0; word < 5; ++word) put(out, replay_format::header_settings_at + 4 * word, settings[word]);
        // The notes size lies inside the settings bytes.
        put(out, replay_format::header_notes_size_at, notes_size.value_or(static_cast<std::uint32_t>(notes.size())));
        out.insert(out.end(), notes.begin(), notes.end());
        out.insert(out.end(), 100, 0xAB);
        const bool chunked = version == replay_format::version_chunked;
        std::vector<std::uint8_t> index(chunked ? replay_format::chunked_index_size : replay_format::block_index_size);
        std::memcpy(index.data(), replay_format::index_magic.data(), 4);
        put(index, 8, entries);
        const std::uint32_t room = (static_cast<std::uint32_t>(index.size()) - 16) / 8;
        for (std::uint32_t k = 0; k < std::min(entries, room); ++k)
            put(index, 16 + k * 8, std::uint64_t{k} * 100 + 7);
        out.insert(out.end(), index.begin(), index.end());
        return out;
    }
};

}  // namespace zelk::test
