#include "zelk/demo/welcome_words.hpp"

#include <fmt/format.h>

#include "records/stages_store.hpp"
#include "zelk/demo/demo_words.hpp"
#include "zelk/demo/game_folder.hpp"

namespace zelk::test {

// The built-in championship table gives section n the rally title n and the stages 6 n + 1 to
// 6 n + 6; the lines are the project's own words for the demo.
demo::WelcomeWords welcome_words(std::uint32_t section) {
    namespace texts = records::built_in_texts;
    constexpr std::uint32_t stages_a_rally = 6;
    return {demo_message_shown(texts::first_rally_title + section),
            {fmt::format("Rally {} of {}", section + 1, texts::rallies),
             fmt::format("First stage: {}", demo_message_shown(texts::first_stage_name + stages_a_rally * section))}};
}

}  // namespace zelk::test
