// One input of a target that reads a stage's file: the bytes written as that file in the work
// folder, and a fresh Session and scene owner, so that what one input leaves in the tables or
// the object buffer never reaches the next.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "files/paths/directories.hpp"
#include "owners/owners.hpp"
#include "work_folder.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::fuzz {

struct LevelInput {
    LevelInput(const WorkFolder& folder, const std::string& relative, const std::uint8_t* data, std::size_t size) {
        folder.write(relative, std::span<const std::uint8_t>(data, size));
        install::reset_directories();
        scene->path_texts = owners::build_path_texts();
    }
    std::unique_ptr<Session> session = session::build_session();
    std::unique_ptr<SceneOwner> scene = std::make_unique<SceneOwner>();
};

}  // namespace zelk::fuzz
