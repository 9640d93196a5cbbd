/*
 * Makes the two demo films and writes them under a given folder. The AVI is encoded in memory from
 * generated pictures, while the MPEG comes from ffmpeg through a scratch folder that goes away
 * when the writer returns. The AVI is written first, so it is in place even when no MPEG can be
 * had and the result is false.
 */
#include "zelk/demo/demo_films.hpp"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "zelk/demo/files/indeo4_films.hpp"

namespace zelk::test {
namespace {

void write_demo_film_file(const std::filesystem::path& target, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + target.string());
}

// The folder ffmpeg writes its film into before it is read back, removed with what it holds.
class FilmScratch {
public:
    FilmScratch() {
        // mkdtemp fills in the six X in place, so the pattern has to be a writable string and
        // holds the real name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "zelk-film-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder for the film");
        path_ = pattern;
    }
    ~FilmScratch() {
        // With an error code, remove_all reports a failure instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    FilmScratch(const FilmScratch&) = delete;
    FilmScratch& operator=(const FilmScratch&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

MpegFilmRecipe demo_mpeg_recipe(std::uint32_t seconds) {
    MpegFilmRecipe recipe;
    recipe.source = "testsrc2=s=352x240:r=25:d=" + std::to_string(seconds);
    recipe.sound_source = "sine=d=" + std::to_string(seconds) + ":r=44100";
    return recipe;
}

std::vector<std::uint8_t> demo_avi_film(std::uint32_t rounds) {
    std::vector<std::vector<std::uint8_t>> frames;
    for (std::uint32_t i = 0; i < demo_avi_pictures; ++i) {
        // A diagonal gradient that moves by twelve samples a picture, on colours of its own.
        const auto luma = [i](std::uint32_t x, std::uint32_t y) {
            // Stays within 16 to 235: in picture 1 the sample at (10, 20) is 16 + 42 = 58, and a
            // sum of 220 wraps to 16.
            return static_cast<int>(16 + (x + y + 12 * i) % 220);
        };
        const int red = static_cast<int>(60 + 14 * i), blue = static_cast<int>(200 - 12 * i);
        frames.push_back(write_iv41_frame(iv41_intra(demo_avi_width, demo_avi_height, luma, red, blue)));
    }
    std::vector<std::vector<std::uint8_t>> film;
    // The pictures are encoded once and copied per round, so more rounds add length but no
    // encoding.
    for (std::uint32_t round = 0; round < rounds; ++round) film.insert(film.end(), frames.begin(), frames.end());
    return iv41_avi(film, demo_avi_width, demo_avi_height);
}

bool write_demo_films(const std::filesystem::path& folder, std::uint32_t mpeg_seconds, std::uint32_t avi_rounds) {
    write_demo_film_file(folder / demo_avi_film_path, demo_avi_film(avi_rounds));
    const FilmScratch scratch;
    const std::optional<std::vector<std::uint8_t>> mpeg = ffmpeg_mpeg_film(scratch.path(), demo_mpeg_recipe(mpeg_seconds));
    if (!mpeg) return false;
    write_demo_film_file(folder / demo_mpeg_film_path, *mpeg);
    return true;
}

}  // namespace zelk::test
