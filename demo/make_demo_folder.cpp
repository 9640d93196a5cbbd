// Writes the smallest complete game folder into the folder named by its argument and prints the
// command that starts a race there. The two intro films go in too (the AVI always, the MPEG one
// when ffmpeg is installed to make it), and a player's saves: two saved games, a car set-up and
// best times with a record of player 1.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "zelk/demo/demo_films.hpp"
#include "zelk/demo/files/installer_files.hpp"
#include "zelk/demo/demo_saves.hpp"
#include "zelk/demo/game_folder.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
        zelk::test::DemoFolder demo = zelk::test::build_demo_folder();
        for (zelk::test::FolderFile& save : zelk::test::demo_saves()) demo.files.push_back(std::move(save));
        // The installer's pages run there too (`zelk -u`, or with var/install.cfg removed).
        for (zelk::test::InstallerFile& file : zelk::test::installer_files())
            demo.files.push_back({file.path, std::move(file.bytes), zelk::test::FolderReader::installer});
        // A player's folder shows the lens flare, at the display's own frame rate.
        for (zelk::test::FolderFile& file : demo.files)
            if (file.path == "var/zelk.toml") {
                const std::string options = zelk::test::demo_options(true, false);
                file.bytes.assign(options.begin(), options.end());
            }
        zelk::test::write_folder(folder, demo);
        std::printf("%zu files written into %s\n", demo.files.size(), folder.c_str());
        if (zelk::test::write_demo_films(folder))
            std::printf("the intro films: %s and %s\n", zelk::test::demo_mpeg_film_path.data(),
                        zelk::test::demo_avi_film_path.data());
        else
            std::printf("the intro film %s (no ffmpeg to make %s)\n", zelk::test::demo_avi_film_path.data(),
                        zelk::test::demo_mpeg_film_path.data());
        std::printf("the saves:");
        for (const zelk::test::FolderFile* file : demo.read_by(zelk::test::FolderReader::saves))
            std::printf(" %s", file->path.c_str());
        std::printf("; the options menu's \"Save code\" item shows all but the replay as a save code\n");
        std::printf("%s\n", zelk::test::start_command(ZELK_DECOMP, folder, demo).c_str());
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", argv[0], failure.what());
        return 1;
    }
    return 0;
}
