/*
 * Turns the text a render child reports into numbers, and those into the lines shown to the
 * player. A parsed reading is noted in ProgressSamples, whose oldest and newest entries give the
 * frame rate; the rate and the percent together give the time left. Readings that do not parse
 * come back as none, so the caller can keep its previous one.
 */
#include "race/viewer/render_progress.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace zelk::viewer {
namespace {

constexpr double progress_sample_span = 10.0;

// The words are views into the given text and must not outlive it. Runs of blanks and blanks at
// either end give no empty words.
std::vector<std::string_view> progress_words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (at < text.size()) {
        while (at < text.size() && blank(text[at])) ++at;
        const std::size_t start = at;
        while (at < text.size() && !blank(text[at])) ++at;
        if (at > start) words.push_back(text.substr(start, at - start));
    }
    return words;
}

std::optional<double> progress_number(std::string_view word) {
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up, so "37.5%" is refused, and so are "inf" and "nan", which
    // from_chars itself accepts.
    if (error != std::errc{} || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> progress_count(std::string_view word) {
    // from_chars takes no plus sign, so one is removed by hand: "+120" reads as 120. "-1" and
    // counts too large for 64 bits are refused.
    if (word.starts_with('+')) word.remove_prefix(1);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    return value;
}

double shown_percent(const RenderProgress& progress) { return std::clamp(progress.percent, 0.0, 100.0); }

}  // namespace

std::optional<RenderProgress> read_progress_line(std::string_view text) {
    const std::vector<std::string_view> words = progress_words(text);
    if (words.size() < 2) return std::nullopt;
    const std::optional<double> percent = progress_number(words[0]);
    const std::optional<std::uint64_t> frames = progress_count(words[1]);
    if (!percent || !frames) return std::nullopt;
    // The third word is optional, and one other than "finishing" is ignored, not refused.
    return RenderProgress{*percent, *frames, words.size() >= 3 && words[2] == "finishing"};
}

void ProgressSamples::note(double seconds, std::uint64_t frames) {
    // A repeated count adds nothing, so while no frames arrive the samples, and the rate drawn
    // from them, stay as they were.
    if (!samples_.empty() && samples_.back().frames == frames) return;
    samples_.push_back({seconds, frames});
    // Testing the second oldest keeps at least ten seconds covered after a removal. With samples
    // at 0, 4, 8 and 14 s, 14 - 4 = 10 lets the one at 0 go; then 14 - 8 = 6 stops the loop.
    while (samples_.size() > 2 && samples_.back().seconds - samples_[1].seconds >= progress_sample_span)
        samples_.pop_front();
}

std::string time_left_text(std::uint64_t seconds) {
    if (seconds > 3599) return fmt::format("{}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

std::string progress_status_line(const std::optional<RenderProgress>& progress, const ProgressText& text) {
    if (progress && progress->finishing) return text(render_finishing_text, "");
    if (!progress) return text(render_starting_text, "");
    // The cast cuts the fraction, so 99.9 shows as 99. Clamping first matters, as converting a
    // negative double to an unsigned type is undefined.
    const auto whole = static_cast<std::uint32_t>(shown_percent(*progress));
    return text(render_percent_text, std::to_string(whole)) + "   " +
           text(render_frames_text, std::to_string(progress->frames));
}

std::optional<std::string> progress_speed_line(const std::optional<RenderProgress>& progress,
                                               const ProgressSamples& samples, const ProgressText& text) {
    if (!progress || progress->finishing || samples.samples().empty()) return std::nullopt;
    const ProgressSample& oldest = samples.samples().front();
    const ProgressSample& newest = samples.samples().back();
    const double span = newest.seconds - oldest.seconds;
    // The counts are unsigned, so a newest count below the oldest would wrap in the subtraction;
    // the one-second minimum also keeps the divisor away from zero.
    if (newest.frames <= oldest.frames || span < 1.0) return std::nullopt;
    const double rate = static_cast<double>(newest.frames - oldest.frames) / span;
    std::string line = text(render_speed_text, fmt::format("{:.1f}", rate));
    if (progress->percent >= 0.5 && rate > 0) {
        const double frames = static_cast<double>(progress->frames);
        // The total is projected from the percent: 1200 frames at 40 % make 3000, so 1800 are
        // left, and at 50 a second that is 36 s, "0:36". A percent above 100 would give a negative
        // rest, which is held at 0.
        const double still = std::max(frames * 100.0 / progress->percent - frames, 0.0);
        const auto seconds = static_cast<std::uint64_t>(std::round(still / rate));
        line += "   " + text(render_left_text, time_left_text(seconds));
    }
    return line;
}

}  // namespace zelk::viewer
