/*
 * Draws the backend line, the frame and flush rates, and a checkbox for each GPU cut.
 * draw_gpu_page gets the flush rate from the count and time kept at the previous call, then edits
 * a local copy of the shared cut word and stores it when a control was used. The mask, the names
 * and the checkboxes all come from cut_table.
 */
#include "dev_window/gpu_page.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include "zelk/platform/render/gpu_cuts.hpp"

namespace zelk::dev_window {

namespace {

// One bit per table entry: 5 entries would give 0b11111. The shift needs fewer than 32 entries,
// and the mask fits cuts numbered from 0 without gaps.
constexpr std::uint32_t used_bits = (1u << render::cut_table.size()) - 1;

}  // namespace

GpuPageState& gpu_page_state() {
    static GpuPageState state;
    return state;
}

std::string cuts_text(std::uint32_t cuts) {
    std::string text;
    for (const render::CutEntry& entry : render::cut_table) {
        if (!render::cut_on(cuts, entry.cut)) continue;
        if (!text.empty()) text += ',';
        text += entry.name;
    }
    return text.empty() ? "none" : text;
}

std::string backend_text(render::RendererKind kind, std::uint64_t flushes) {
    if (kind == render::RendererKind::Gpu)
        return flushes != 0 ? "SDL GPU" : "SDL GPU wanted, nothing drawn by it yet";
    // The OpenGL kind shows the software text as well: the page tells the GPU backend apart only.
    return "software rasteriser (--renderer or ZELK_RENDERER)";
}

// Takes no lock itself, so the caller holds state.lock. From 10 s 900000000 ns to 12 s 400000000
// ns the nanosecond part is negative and elapsed is 2 - 0.5 = 1.5; 120 more flushes then give 80 a
// second.
std::optional<double> flush_rate(GpuPageState& state, std::uint64_t flushes, std::int64_t seconds,
                                 std::int64_t nanoseconds) {
    std::optional<double> rate;
    if (state.seen) {
        const double elapsed = static_cast<double>(seconds - state.seen->seconds) +
                               static_cast<double>(nanoseconds - state.seen->nanoseconds) / 1e9;
        if (elapsed > 0) {
            // A count below the last one gives 0 instead of wrapping to a huge unsigned number.
            const std::uint64_t more = flushes >= state.seen->flushes ? flushes - state.seen->flushes : 0;
            rate = static_cast<double>(more) / elapsed;
        }
    }
    state.seen = GpuPageState::Seen{flushes, seconds, nanoseconds};
    return rate;
}

void draw_gpu_page(GpuPageState& state, const GpuPageInputs& inputs) {
    ImGui::TextUnformatted(fmt::format("Backend: {}", backend_text(inputs.kind, inputs.flushes)).c_str());
    std::optional<double> rate;
    {
        // The lock covers the kept pair alone and is released before the drawing goes on.
        std::lock_guard hold(state.lock);
        rate = flush_rate(state, inputs.flushes, inputs.seconds, inputs.nanoseconds);
    }
    ImGui::TextUnformatted(fmt::format("Frame rate (the game's, over 16 frames): {:.1f}{}", inputs.frame_rate,
                                       rate ? fmt::format(", GPU flushes: {:.1f} a second", *rate) : "")
                               .c_str());
    ImGui::TextDisabled("Each cut removes one kind of GPU work; the picture is wrong under it.");
    std::atomic<std::uint32_t>& word = render::gpu_cuts();
    std::uint32_t cuts = word.load() & used_bits;
    bool changed = false;
    // Handled ahead of the checkboxes, so they already show the cleared word in this frame.
    if (ImGui::Button("none")) {
        cuts = 0;
        changed = true;
    }
    ImGui::SameLine();
    ImGui::TextUnformatted(fmt::format("On: {}", cuts_text(cuts)).c_str());
    ImGui::Separator();
    for (const render::CutEntry& entry : render::cut_table) {
        const std::uint32_t bit = 1u << static_cast<unsigned>(entry.cut);
        bool on = (cuts & bit) != 0;
        if (ImGui::Checkbox(std::string(entry.name).c_str(), &on)) {
            cuts = on ? (cuts | bit) : (cuts & ~bit);
            changed = true;
        }
        ImGui::SameLine();
        ImGui::TextDisabled("%s", std::string(entry.description).c_str());
    }
    // An idle page stores nothing, so it cannot overwrite a change made elsewhere since the load.
    if (changed) word.store(cuts & used_bits, std::memory_order_release);
}

}  // namespace zelk::dev_window
