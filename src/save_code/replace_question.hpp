// The question asked before a code replaces the state on this machine: the code's facts beside
// this machine's, a note on what replacing does and the buttons "yes, replace" and "no, keep",
// on a frame loop of its own. Keep is the answer to every way out but an explicit yes.
#pragma once

#include <cstdint>

#include "gfx/owner.hpp"
#include "save_code/scan_page.hpp"
#include "save_code/summary.hpp"

namespace zelk::save_code {

enum class ReplaceAnswer : std::uint8_t { keep, replace };

struct QuestionContext {
    ScanPorts ports;
    gfx::GfxOwner* screen = nullptr;
    strings::LanguageOwner* language = nullptr;
    bool touch = false;
};

// The button places of a screen H high: the top of "yes, replace", the step to "no, keep" and
// the buttons' height.
struct QuestionButtons {
    std::int32_t yes_top, step, height;
    friend bool operator==(const QuestionButtons&, const QuestionButtons&) = default;
};
QuestionButtons question_buttons(std::int32_t screen_height, bool touch);
// The x of the label, the code's and this machine's cells on a screen W wide.
struct QuestionColumns {
    std::int32_t label, code, now;
    friend bool operator==(const QuestionColumns&, const QuestionColumns&) = default;
};
QuestionColumns question_columns(std::int32_t screen_width);

ReplaceAnswer ask_replace(QuestionContext& context, const SavesSummary& code, const SavesSummary& now);

}  // namespace zelk::save_code
