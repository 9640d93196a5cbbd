// A test inside its own temporary game folder with a fresh Session and scene owner, the game log
// on at level 1 (read back from var\logfile.txt) and the program log read back from its mark.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../install/game_log_folder.hpp"
#include "owners/owners.hpp"
#include "texture_store_fixture.hpp"
#include "zelk/base/memory/session.hpp"
#include "zelk/core/race/owners.hpp"
#include "zelk/test/course_file.hpp"
#include "zelk/test/program_log.hpp"

namespace zelk::test {

class LevelTest : public GameLogFolder {
  protected:
    void SetUp() override {
        GameLogFolder::SetUp();
        scene->path_texts = owners::build_path_texts();
        scene->system_textures.texts = scene->path_texts;
    }
    // A word of the race settings, and of the race view cell (the car and player counts).
    void set_race_word(std::size_t at, std::uint32_t value) {
        race::owner_shared::settings::write(*session)->set_u32(at, value);
    }
    void set_view_word(std::size_t at, std::uint32_t value) {
        race::owner_shared::race_view::write(*session)->set_u32(at, value);
    }

    std::unique_ptr<Session> session = session::build_session();
    std::unique_ptr<SceneOwner> scene = std::make_unique<SceneOwner>();
    TextureStore store;
};

}  // namespace zelk::test
