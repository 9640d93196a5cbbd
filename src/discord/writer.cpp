/*
 * Runs a background thread that carries the newest activity from the mailbox to Discord. The
 * thread repeats one turn until the mailbox is stopped: it waits for something new, waits out a
 * pause, or connects if needed and sends. The connection and the record of what was sent belong to
 * that thread alone; other threads reach it only through the mailbox and the WriterThread record,
 * each with its own lock. Stopping sets the mailbox's flag first and then waits for the thread's
 * end, since the flag is what makes the loop finish.
 */
#include "discord/writer.hpp"

#include <fmt/format.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <system_error>
#include <mutex>
#include <thread>

#include "discord/ipc_socket.hpp"
#include "discord/payloads.hpp"
#include "zelk/base/text/trim.hpp"
#include "zelk/base/program_log.hpp"

namespace zelk::discord {

namespace {

using Clock = std::chrono::steady_clock;
using Sent = std::optional<Activity>;  // what a request carries: an activity or none

// The time left until the span after the moment is over; zero before the first moment.
std::chrono::milliseconds left_after(const std::optional<Clock::time_point>& since, std::chrono::milliseconds span) {
    if (!since) return std::chrono::milliseconds(0);
    // Rounded up, so that a rest of 0.4 ms waits 1 ms; rounded down it would be zero and the send
    // would come early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*since + span - Clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

// Holds references to the settings and the mailbox, which must outlive it. It owns the socket, so
// a copy would close the same descriptor twice.
class Writer {
  public:
    Writer(const WriterSettings& settings, PresenceMailbox& mailbox) : settings_(settings), mailbox_(mailbox) {}
    ~Writer() {
        if (socket_ >= 0) ::close(socket_);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void run() {
        while (!mailbox_.stopped()) turn();
    }

  private:
    void log(std::string_view text) const {
        program_log::write_line(fmt::format("{}: {}", settings_.log_prefix, text));
    }

    void turn() {
        // The outer none means nothing was handed in, the inner one that the presence is to be
        // cleared, which is still work to send.
        const bool work = current_ && current_ != last_sent_;
        if (!work) {
            take(std::nullopt);
            return;
        }
        // The longer pause counts, and the reconnect pause only without a socket. With the default
        // settings, a search 3 s ago and a send 1 s ago give 12 s without a socket and 1 s with
        // one.
        const auto wait = std::max(socket_ < 0 ? left_after(attempt_, settings_.reconnect_pause)
                                               : std::chrono::milliseconds(0),
                                   left_after(sent_at_, settings_.send_spacing));
        if (wait.count() > 0) {
            // Waiting in the mailbox lets a new activity or the stop end the wait early. The next
            // turn works out the rest again, so waking early does not shorten the pause.
            take(wait);
            return;
        }
        // One handed in meanwhile is the one to send; look again with it.
        if (take(std::chrono::milliseconds(0))) return;
        const Sent copy = *current_;
        if (socket_ < 0 && !connect()) return;
        ++nonce_;
        const auto sent = send_frame(socket_, request_opcode,
                                     activity_payload(static_cast<std::uint64_t>(::getpid()), copy, nonce_));
        // Set after a failed send too, so the spacing holds for it as well.
        sent_at_ = Clock::now();
        if (sent) {
            last_sent_ = copy;
        } else {
            ::close(socket_);
            socket_ = -1;
            // A new connection knows nothing of the old one's activity, so the current one has to
            // count as unsent and go out again.
            last_sent_.reset();
            log("lost Discord");
        }
        noted_missing_ = false;
    }

    bool take(std::optional<std::chrono::milliseconds> timeout) {
        auto taken = mailbox_.take(timeout);
        if (!taken) return false;
        current_ = std::move(*taken);
        return true;
    }

    bool connect() {
        // Stamped before the search and also when it succeeds, so the pause runs from the start of
        // the latest search.
        attempt_ = Clock::now();
        for (const std::string& path : socket_paths(settings_.directories)) {
            // One path may take as long as its socket's time-outs, so the stop is looked for
            // between paths.
            if (mailbox_.stopped()) return false;
            auto made = connect_to_discord(path, settings_.user, settings_.application_id);
            if (!made) continue;
            socket_ = *made;
            log("connected to Discord");
            return true;
        }
        if (!noted_missing_) log("Discord is not there; looking again now and then");
        noted_missing_ = true;
        return false;
    }

    const WriterSettings& settings_;
    PresenceMailbox& mailbox_;
    int socket_ = -1;
    std::optional<Sent> current_;    // none: nothing handed in yet
    std::optional<Sent> last_sent_;  // none: nothing counts as sent
    std::optional<Clock::time_point> attempt_, sent_at_;
    std::uint64_t nonce_ = 0;
    bool noted_missing_ = false;
};

}  // namespace

std::string application_id(std::optional<std::string_view> option) {
    if (option) {
        const std::string_view trimmed = text::trim(*option);
        if (!trimmed.empty()) return std::string(trimmed);
    }
    return std::string(built_in_application_id);
}

WriterSettings writer_settings(std::optional<std::string_view> option) {
    WriterSettings settings;
    settings.application_id = application_id(option);
    settings.directories = socket_directories(std::getenv("XDG_RUNTIME_DIR"), std::getenv("TMPDIR"));
    settings.user = ::getuid();
    return settings;
}

void run_writer(const WriterSettings& settings, PresenceMailbox& mailbox) { Writer(settings, mailbox).run(); }

namespace {

// How long the end of the run waits for the writer: a send to a Discord that does not answer
// may take up to its socket's time-outs, which the run does not wait out.
constexpr std::chrono::seconds stop_wait(1);

struct WriterThread {
    std::mutex lock;
    std::condition_variable ended_signal;
    bool started = false, ended = false;
};

// Never destroyed, because the detached thread may still lock it while the process ends.
WriterThread& writer_thread() {
    static WriterThread& kept = *new WriterThread;
    return kept;
}

}  // namespace

void start(std::optional<std::string_view> option) {
    WriterThread& kept = writer_thread();
    std::lock_guard guard(kept.lock);
    if (kept.started) return;
    kept.started = true;
    try {
        // The settings are made on the calling thread and moved into the new one, so the option's
        // text need not outlive this call.
        std::thread([settings = writer_settings(option)] {
            pthread_setname_np(pthread_self(), "discord");
            try {
                run_writer(settings, presence_mailbox());
            } catch (const std::exception& fault) {
                // Discord never stops the game: the presence just ends.
                program_log::write_line(fmt::format("{}: the writer stopped: {}", settings.log_prefix, fault.what()));
            } catch (...) {
                program_log::write_line(fmt::format("{}: the writer stopped", settings.log_prefix));
            }
            WriterThread& own = writer_thread();
            {
                // Set under the lock, so that stop cannot miss the signal between its test of the
                // flag and its sleep.
                std::lock_guard ended_guard(own.lock);
                own.ended = true;
            }
            own.ended_signal.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // With no thread to wait for, this lets stop return at once.
        kept.ended = true;
        program_log::write_line("discord: the writer did not start");
    }
}

void stop() {
    presence_mailbox().stop();
    WriterThread& kept = writer_thread();
    std::unique_lock guard(kept.lock);
    if (!kept.started) {
        kept.started = true;  // none starts after the stop
        return;
    }
    kept.ended_signal.wait_for(guard, stop_wait, [&] { return kept.ended; });
}

}  // namespace zelk::discord
