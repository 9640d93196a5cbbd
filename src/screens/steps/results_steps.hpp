// The drawing steps of the results screens built here: the arcade's and the unnamed list's fixed
// texts (opcodes 60 and 61) and the results pages' rows caption (78).
#pragma once

#include "zelk/base/error.hpp"

namespace zelk {
struct Owners;
}

namespace zelk::screens {

Status draw_text_509_step(Owners& owners);
Status draw_text_508_step(Owners& owners);
Status set_rows_caption_step(Owners& owners);

}  // namespace zelk::screens
