/*
 * Finds out which encoders ffmpeg offers and which hardware one really works, either on the spot
 * or ahead of time on a thread. One shared slot holds the question, the thread and its result.
 * Whoever needs them takes all three out under the lock and waits for the thread outside it, so a
 * result is used at most once.
 */
#include "video/encoder/encoder_findings.hpp"

#include <fmt/format.h>

#include <memory>
#include <mutex>
#include <thread>

#include "video/video_threads.hpp"

namespace zelk::video {

namespace {

struct Found {
    EncoderFindings findings;
    bool done = false;  // set by the thread as it ends: its findings are whole
};

struct Ahead {
    std::mutex lock;
    std::optional<EncoderQuestion> question;
    std::shared_ptr<Found> found;
    std::thread thread;
    // A program that ends before its render's first frame leaves the thread to end with it.
    ~Ahead() {
        // Destroying a joinable std::thread would end the program. The thread shares ownership of
        // its Found, so that object outlives the slot.
        if (thread.joinable()) thread.detach();
    }
};
Ahead& ahead() {
    static Ahead slot;
    return slot;
}

// The thread started ahead and what it found, taken out of the slot.
struct TakenAhead {
    std::optional<EncoderQuestion> question;
    std::shared_ptr<Found> found;
    std::thread thread;
};
TakenAhead take_ahead() {
    Ahead& slot = ahead();
    std::lock_guard guard(slot.lock);
    TakenAhead taken{slot.question, std::move(slot.found), std::move(slot.thread)};
    slot.question.reset();
    return taken;
}

}  // namespace

EncoderQuestion encoder_question(const SinkSettings& settings, std::uint32_t width, std::uint32_t height) {
    // Clearing bit 0 here lets sizes that encode alike compare equal: 1921 x 1081 matches findings
    // made for 1920 x 1080.
    return {width & ~1u, height & ~1u, settings.software_only, settings.quality};
}

EncoderFindings find_encoders(const EncoderQuestion& question) {
    EncoderFindings findings;
    findings.probe = list_ffmpeg_encoders();
    if (probe_opus_byte(findings.probe) == no_ffmpeg || question.software_only) return findings;
    for (std::size_t row = 0; row < listed_rows; ++row) {
        // Bit number and table row are the same: h264_vaapi in row 2 is bit value 4.
        if ((findings.probe & (1ull << row)) == 0) continue;
        const EncoderEntry& entry = encoder_table[row];
        if (auto reason = test_encode(entry, question.width, question.height, question.quality)) {
            findings.failed.push_back(fmt::format("{} does not work here: {}", entry.name, *reason));
            continue;
        }
        findings.hardware = entry;
        break;
    }
    return findings;
}

void find_encoders_ahead(const EncoderQuestion& question) {
    TakenAhead earlier = take_ahead();
    join_video_thread(earlier.thread);
    auto found = std::make_shared<Found>();
    // The question is copied and the result shared, because the thread outlives this call.
    std::thread thread = start_video_thread("encoder probe", [question, found] {
        found->findings = find_encoders(question);
        found->done = true;
    });
    Ahead& slot = ahead();
    std::lock_guard guard(slot.lock);
    slot.question = question;
    slot.found = std::move(found);
    // Assigning over a thread that is still joinable would end the program; take_ahead above has
    // emptied the slot.
    slot.thread = std::move(thread);
}

EncoderFindings encoder_findings(const EncoderQuestion& question) {
    TakenAhead taken = take_ahead();
    join_video_thread(taken.thread);
    // The result is read only after the thread has been waited for, so it needs no lock of its
    // own. Findings for another question are dropped and the search is run again.
    if (taken.found && taken.found->done && taken.question == question) return std::move(taken.found->findings);
    return find_encoders(question);
}

}  // namespace zelk::video
