// The files of the smallest complete game folder that a race's start reads, in the folder's
// order: an input of the demo-stage target picks one of them by its first two bytes.
#pragma once

#include <vector>

#include "zelk/demo/game_folder.hpp"

namespace zelk::fuzz {

inline std::vector<const test::FolderFile*> race_start_files(const test::DemoFolder& demo) {
    using test::FolderReader;
    std::vector<const test::FolderFile*> files;
    for (const test::FolderFile& file : demo.files)
        switch (file.reader) {
            case FolderReader::font_sheet:
            case FolderReader::font_picture:
            case FolderReader::course:
            case FolderReader::stage_data:
            case FolderReader::stage_map:
            case FolderReader::object:
            case FolderReader::texture: files.push_back(&file); break;
            default: break;
        }
    return files;
}

}  // namespace zelk::fuzz
