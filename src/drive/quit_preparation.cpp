/*
 * Builds the question that the plate draws, either with pad pictures in place of the letters or as
 * plain text with its keys listed. The pad form is all or nothing for the first two answers, while
 * the third is optional and falls back to its letter.
 */
#include "drive/quit_preparation.hpp"

#include "drive/quit_answers.hpp"

namespace zelk::drive {

std::optional<PreparedQuestion> prepare_question(const QuestionPad& pad, const std::string& text, bool third_counts) {
    if (pad.device_kind == no_device) return std::nullopt;
    auto picture = [&](std::size_t k) {
        return binding_picture(pad.device_kind, pad.style, answer_controls[k], pad.bindings[k]);
    };
    // An unset has_picture function counts as having no pictures, so no question is prepared.
    auto usable = [&](std::uint8_t p) { return p != no_picture && pad.has_picture && pad.has_picture(pad.device_kind, p); };
    PreparedQuestion q;
    q.device_kind = pad.device_kind;
    for (std::size_t k = 0; k < 2; ++k) {
        q.pictures[k] = picture(k);
        if (!usable(q.pictures[k])) return std::nullopt;
    }
    auto letters = answer_letters(text);
    if (!letters) return std::nullopt;
    q.text = text;
    q.letters = *letters;
    q.count = 2;
    const std::uint8_t third = picture(2);
    // Picture, offer and letter must all be there. A default third binding with a nonzero style
    // has no picture, so it stays at two answers.
    if (third != no_picture && third_counts && q.letters.size() == 3 && usable(third)) {
        q.pictures[2] = third;
        q.count = 3;
    } else if (q.letters.size() > 2) {
        // The third letter's position is dropped, so the letter stays in the text as written.
        q.letters.resize(2);
    }
    return q;
}

PreparedQuestion keyboard_question(const std::string& text, const std::vector<std::string>& answers) {
    PreparedQuestion q;
    q.text = text;
    for (const std::string& answer : answers) {
        if (answer.empty()) continue;
        // Only a to z are raised to capitals: "yes" adds "   Y: yes", and any other first byte is
        // kept.
        const char key = answer.front() >= 'a' && answer.front() <= 'z' ? static_cast<char>(answer.front() - 'a' + 'A')
                                                                          : answer.front();
        q.text += std::string("   ") + key + ": " + answer;
    }
    // Zero answers makes the plate draw the text as one piece with no pictures.
    q.count = 0;
    return q;
}

}  // namespace zelk::drive
