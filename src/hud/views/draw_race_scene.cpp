/*
 * Draws one race view, and its mirror when wanted, so that everything ends in the frame's own
 * recorder. draw_race_scene prepares the slots, then draws in place on the live view transforms,
 * against one worker copy, or with the mirror as a second part. The paths that use a copy note the
 * merged words beforehand, let the drawing change private transforms, and write back only what
 * changed. run_side_by_side does this for a caller's list of parts, joining them in list order
 * once all have ended, so the thread that finishes first doesn't decide the picture.
 */
#include "hud/views/draw_race_scene.hpp"

#include <algorithm>
#include <cstring>
#include <optional>

#include "hud/views/draw_pool.hpp"
#include "hud/views/mirror.hpp"
#include "hud/views/switches.hpp"
#include "draw_calls/fans/part_join.hpp"
#include "draw_calls/fans/slot_parts.hpp"
#include "hud/views/view_results.hpp"
#include "hud/views/view_scene_hook.hpp"
#include "hud/views/view_scratch.hpp"
#include "race/frame_draw/view_scene.hpp"
#include "scene/workers/view_bodies.hpp"
#include "zelk/base/math/turns.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/base/memory/session.hpp"

namespace zelk::race {
namespace {

Error scene_refusal(std::string_view text) {
    return Error::bad_input(std::string(text));
}

// Taken before a drawing starts, this is the base that merge_words_back later compares with.
MergedWords merged_words_of(const ViewTransforms& transforms) {
    MergedWords words{};
    for (std::size_t k = 0; k < words.size(); ++k) words[k] = transforms.u32(view_transforms::merged_word(k));
    return words;
}

// Stores each merged word whose drawn value differs from the base into the live cell.
void merge_words_back(Session& session, const ViewTransforms& drawn, const MergedWords& base) {
    auto live = session.frame.view_transforms.write();
    for (std::size_t k = 0; k < base.size(); ++k) {
        const std::uint32_t value = drawn.u32(view_transforms::merged_word(k));
        // The comparison is with the base, not with the live cell, so a part that left a word
        // alone can't undo an earlier part's change. With base 5, part 0 leaving 7 and part 1
        // leaving 5, the live word stays 7; if both changed it, the part merged last wins.
        if (value != base[k]) live->set_u32(view_transforms::merged_word(k), value);
    }
}

// The drawing-in-parts flag and the in-drawing flags, cleared on every way out.
struct PartsFlag {
    // The flag is a plain 1 or 0, not a count, so a second PartsFlag opened inside the first would
    // clear it too early. The in-drawing flags are cleared separately, by clear_in_drawing.
    PartsFlag() { drawing_in_parts().store(1); }
    ~PartsFlag() { drawing_in_parts().store(0); }
};

// Clears every scratch and all four slots, whichever of them were set, so it must run only after
// all parts of the drawing have ended.
void clear_in_drawing(FrameOwner& owner) {
    for (ScratchRecord& scratch : owner.scratch) scratch.in_drawing.store(false);
    for (std::size_t s = 0; s < 4; ++s) owner.slots[s].in_drawing.store(false);
}

// Every scratch gets the same screen words and draw mode before any part starts, so parts on other
// threads can read them from their own scratch.
void hand_screen_words(Session& session, FrameContext& context) {
    const std::uint8_t mode = session.frame.draw_mode;
    for (ScratchRecord& scratch : context.owner.scratch) {
        scratch.screen_words = context.frame.screen;
        scratch.draw_mode = mode;
    }
}

// Steps 2 to 4 of the preparation: the car figure of a slot from its own player choice.
Status note_slot_figure(Session& session, ViewSlot& slot) {
    // The null copy makes this read the live session, so it belongs before the drawing. Only
    // players 0 to 3 are accepted.
    const std::uint32_t player = resolve_player(session, nullptr, slot.player_choice);
    if (player >= 4) return scene_refusal(view_past_four);
    return note_car_figure(session, nullptr, slot, player);
}

// The view bodies' recorders and plain-slot copies for views drawn straight into the frame: the
// frame's own recorder for every slot, each slot's plain-slot copy.
void serial_scratches(scene::workers::ViewScratches& bodies, FrameOwner& owner) {
    // All slots share one recorder here, so this fits only views drawn one after another; parts
    // drawn beside each other need a recorder each.
    for (std::uint32_t s = 0; s < scene::workers::view_slots; ++s) {
        bodies.recorders[s] = owner.scratch[0].recorder;
        bodies.plains[s] = &owner.slots[s].plain;
    }
}

// While views are drawn beside each other on the pool: each resets only its own point records
// and keeps its lists to its own thread (the list runs' scratches are one set).
struct OnWorkers {
    // Remembers whether this object raised the flag: one built with false leaves the flag as it
    // found it, both now and at its end.
    bool on;
    explicit OnWorkers(bool set) : on(set) {
        if (on) views_on_workers = true;
    }
    ~OnWorkers() {
        if (on) views_on_workers = false;
    }
    // A copy would lower the flag when it ended, while the views were still being drawn.
    OnWorkers(const OnWorkers&) = delete;
    OnWorkers& operator=(const OnWorkers&) = delete;
};

// The work of a drawing on the game thread with the live view transforms.
template <typename F>
Status with_live_work(Session& session, FrameContext& context, std::uint32_t view, ViewSlot& slot, F&& draw) {
    // The work refers to the transforms through this write handle, so the handle has to outlive
    // the draw call. It is released on return, before the caller's later steps.
    auto transforms = session.frame.view_transforms.write();
    ViewWork work{session, context, view, slot, context.owner.scratch[0], *transforms, false, nullptr};
    return std::forward<F>(draw)(work);
}

}  // namespace

std::atomic<std::uint8_t>& drawing_in_parts() {
    return draw_calls::fans::parts_in_progress();
}

std::uint32_t view_draw_value(FrameOwner& owner, std::uint32_t n) {
    if (n != 0) return 0;
    const auto flags = owner.slots[overlay_slot].draw_info.read()->draw_flags;
    // Each byte is widened before its shift. Bytes 0x12, 0x34, 0x56 give 0x563412.
    return std::uint32_t{flags[0]} | std::uint32_t{flags[1]} << 8 | std::uint32_t{flags[2]} << 16;
}

std::uint32_t effective_lanes(const ViewSettings& settings) {
    // An explicit count ignores mirror_beside_off. Asking for 8 on 4 processors gives 4; asking
    // for 1 gives 1, which the callers' test for at least 2 treats as no side-by-side drawing.
    if (settings.draw_threads != 0) return std::min(settings.draw_threads, settings.processors);
    return settings.mirror_beside_off ? 0 : settings.processors;
}

ViewWay view_way(const ViewSettings& settings, bool pool) {
    // Without car_part nothing is parted. With it, draw_serial doesn't turn the parts off but
    // keeps them on the calling thread, whatever the lanes or pool; otherwise parting needs both
    // two lanes and a pool, and falls back to Serial.
    if (!settings.car_part) return ViewWay::Serial;
    if (effective_lanes(settings) >= 2 && pool) return settings.draw_serial ? ViewWay::PartedHere : ViewWay::PartedOnPool;
    return settings.draw_serial ? ViewWay::PartedHere : ViewWay::Serial;
}

bool mirror_wanted(Session& session, const FrameContext& context, std::uint32_t n, std::uint32_t p) {
    // Only views 0 and 1 have a mirror, since it takes slot n + 2 of four. The check on p also
    // keeps the read below within four option words; p = 2 reads 8 bytes past the first.
    // mirror_always stands in for the option bit but doesn't lift these limits.
    if (n >= 2 || session.race.more_than_two_views != 0 || p >= 4) return false;
    const std::uint32_t bits = session.frame.hud_state.read()->u32(hud_state::view_option_bits + 4 * p);
    return (bits & rear_mirror_bit) != 0 || context.settings.mirror_always;
}

Status draw_view_serially(Session& session, FrameContext& context, std::uint32_t n, bool single) {
    FrameOwner& owner = context.owner;
    scene::workers::ViewScratches bodies;
    serial_scratches(bodies, owner);
    scene::workers::FrameViewSteps steps;
    // The null copy makes the view read the live session. Each step captures by reference, which
    // holds because the view body gets them and returns within this call.
    steps.draw_view_to_scratch = [&](const scene::workers::ViewOutput&, std::uint32_t flags) {
        return with_live_work(session, context, n, owner.slots[n],
                              [&](ViewWork& work) { return draw_view_to_scratch(work, flags, nullptr); });
    };
    steps.keep_view_results = [&](std::uint32_t) { return keep_view_results(session, context, n, false); };
    steps.mirror_copy = [&](std::uint32_t) { return after_view_drawn(session, context, n, single); };
    scene::workers::ViewInput input;
    input.slot = n;
    input.plain_index = n;
    input.view_flags = view_draw_value(owner, 0);
    return scene::scratch_store::draw_view_in_place(bodies, input, steps);
}

Status draw_mirror_serially(Session& session, FrameContext& context, std::uint32_t n) {
    FrameOwner& owner = context.owner;
    scene::workers::ViewScratches bodies;
    serial_scratches(bodies, owner);
    scene::workers::FrameViewSteps steps;
    // The mirror draws into slot n + 2 while its work still carries view number n. It records into
    // the same recorder as the view, so the view has to be drawn first; the caller keeps its
    // results afterwards.
    steps.frame_views = [&](const scene::workers::ViewOutput&) {
        return with_live_work(session, context, n, owner.slots[n + 2],
                              [&](ViewWork& work) { return frame_views(work, nullptr); });
    };
    return scene::scratch_store::draw_mirror_slot(bodies, n, steps);
}

Status draw_view_parted(Session& session, FrameContext& context, std::uint32_t n, bool single, DrawPool* pool) {
    if (n > 3) return scene_refusal(parts_on_one_slot);
    FrameOwner& owner = context.owner;
    ScratchRecord& main = owner.scratch[0];
    PartsFlag parts_flag;
    const std::uint32_t draw_value = view_draw_value(owner, n);
    // The base is read before the worker copy is made and before anything is drawn, so a later
    // difference can only be the drawing's own change.
    const MergedWords base = merged_words_of(*session.frame.view_transforms.read());
    const std::uint16_t control = x87::control_word();
    sync::clear_early_slots();
    hand_screen_words(session, context);
    auto copy = make_worker_copy(session);

    Status drawn = ok();
    {
        // This block closes before the merge and the result steps, so these run with the word
        // override off and the in-drawing flags down, even when the drawing failed.
        struct EndOfDrawing {
            FrameOwner& owner;
            ~EndOfDrawing() {
                owner.scratch[0].word_override = false;
                clear_in_drawing(owner);
            }
        } end{owner};
        main.in_drawing.store(true);
        owner.slots[n].in_drawing.store(true);
        main.word_override = true;
        main.override_words = base;
        ViewWork work{session, context, n, owner.slots[n], main, copy->transforms, true, pool};
        // The view on this thread through the view body, in the frame's recorder and the slot's
        // plain-slot copy; its lists take the pool the work holds.
        scene::workers::ViewScratches bodies;
        serial_scratches(bodies, owner);
        scene::workers::FrameViewSteps here;
        here.draw_view_to_scratch = [&](const scene::workers::ViewOutput&, std::uint32_t flags) {
            // The x87 control word governs rounding and precision, so the drawing starts from the
            // one read on entry, whatever ran in between.
            x87::load_control_word(control);
            return draw_view_to_scratch(work, flags, copy.get());
        };
        scene::workers::ViewInput input;
        input.slot = n;
        input.plain_index = n;
        input.view_flags = draw_value;
        auto part = [&] { drawn = scene::workers::draw_view_here(bodies, input, here); };
        // The scope gets no jobs, so the view itself still runs on the calling thread; the pool is
        // there for the lists, which reach it through the work.
        if (pool != nullptr)
            pool->scope({}, part);
        else
            part();
    }
    // Changed words are merged even after a failed drawing, while results are kept only after a
    // good one. The snapshot is dropped either way.
    merge_words_back(session, copy->transforms, base);
    Status result = drawn;
    if (result.ok()) result = keep_view_results(session, context, n, false);
    if (result.ok()) result = after_view_drawn(session, context, n, single);
    main.recorder->snapshot.reset();
    return result;
}

Status run_side_by_side(Session& session, FrameContext& context, const PartList& list, DrawPool* pool) {
    FrameOwner& owner = context.owner;
    const std::size_t count = list.entries.size();
    if (count > scratch_count) return scene_refusal(too_many_parts_beside);
    if (count == 0) return scene_refusal(parts_on_one_slot);
    std::uint32_t used = 0;
    for (const PartEntry& entry : list.entries) {
        const std::uint32_t slot = part_slot(entry);
        // Recorders, plain-slot copies and slots are all picked by slot number, so two parts on
        // one slot would write over each other. Slots 0 and 2 give the mask 0101; a further entry
        // on slot 2 meets its bit and is refused.
        if (slot > 3 || (used & (1u << slot)) != 0) return scene_refusal(parts_on_one_slot);
        used |= 1u << slot;
    }
    // From here on a null pool means the parts run in turn, with the same copies and the same
    // joining as on the pool.
    if (context.settings.draw_serial) pool = nullptr;
    PartsFlag parts_flag;

    ScratchRecord& main = owner.scratch[0];
    // Saved before entry 0 draws, because it records straight into this recorder and changes these
    // values. The other parts start from them.
    const draw_calls::StateValues base_states = main.recorder->states.values;
    const std::int32_t base_texture = main.recorder->states.texture;
    const MergedWords base = merged_words_of(*session.frame.view_transforms.read());
    sync::clear_early_slots();
    const std::uint16_t control = x87::control_word();
    hand_screen_words(session, context);
    auto copy = make_worker_copy(session);

    struct PartRun {
        // Stays -2 until the body reaches its end, which is how the joining loop tells a run that
        // never finished from one that failed.
        std::int64_t tag = -2;
        Status result;
        ViewTransforms transforms;
    };
    // Sized once and not resized later, so the references the jobs hold stay valid, and each job
    // writes only its own element.
    std::vector<PartRun> runs(count);
    // Each part entry's drawn part, stored by its pool job under the slot's own lock.
    std::vector<GuardedSlot<draw_calls::fans::DrawnPart>> parts(count);
    // Starts at 1 because recorder 0 is the frame's and holds what has been drawn so far.
    for (std::size_t d = 1; d < count; ++d) owner.scratch[d].recorder->drawing = {};
    // Each entry's slot draws into its own scratch's recorder, with its own plain-slot copy.
    scene::workers::ViewScratches bodies;
    for (std::size_t d = 0; d < count; ++d) bodies.recorders[part_slot(list.entries[d])] = owner.scratch[d].recorder;
    for (std::uint32_t s = 0; s < scene::workers::view_slots; ++s) bodies.plains[s] = &owner.slots[s].plain;
    // Entry 0 is drawn here into the frame's recorder, the others as parts of their own, each
    // against its own copy of the view transforms.
    auto body = [&](std::size_t d) {
        PartRun& run = runs[d];
        const std::uint32_t slot = part_slot(list.entries[d]);
        scene::workers::FrameViewSteps steps;
        steps.draw_view_to_scratch = [&](const scene::workers::ViewOutput&, std::uint32_t) {
            x87::load_control_word(control);
            // Every part starts from the same transforms, not from what another part left, so the
            // order in which they run doesn't matter.
            run.transforms = copy->transforms;
            ViewWork work{session, context, static_cast<std::uint32_t>(list.entries[d].index), owner.slots[slot],
                          owner.scratch[d], run.transforms, true, nullptr};
            return draw_view_entry(work, list, d, copy.get());
        };
        scene::workers::ViewInput input;
        input.slot = slot;
        input.plain_index = slot;
        if (d == 0) {
            run.result = scene::workers::draw_view_here(bodies, input, steps);
        } else {
            input.control_word = control;
            // A part's own recorder knows nothing of the frame's current states, so it is handed
            // the ones saved before the drawing.
            input.values = base_states;
            input.texture = base_texture;
            // The pool job draws slot job + 1.
            scene::workers::draw_view_part_job(bodies, input, slot - 1, steps, parts[d]);
            run.result = parts[d].lock()->status;
        }
        run.tag = 0;
    };
    {
        // Declared before on_workers, so it ends after it: views_on_workers is lowered first, then
        // the in-drawing flags. Both happen if a job throws too.
        struct Cleared {
            FrameOwner& owner;
            ~Cleared() { clear_in_drawing(owner); }
        } cleared{owner};
        const OnWorkers on_workers(pool != nullptr);
        if (pool != nullptr) {
            std::vector<std::function<void()>> jobs;
            // The body is captured by reference, which holds because the scope returns only after
            // every job has ended; d is captured by value since the loop changes it.
            for (std::size_t d = 1; d < count; ++d) jobs.emplace_back([&body, d] { body(d); });
            pool->scope(std::move(jobs), [&] { body(0); });
        } else {
            for (std::size_t d = 0; d < count; ++d) body(d);
        }
    }

    // The status kept is the first failure in list order. Parts that come after a failure are
    // still joined and merged, but their results aren't kept.
    Status frame = runs[0].result;
    merge_words_back(session, runs[0].transforms, base);
    if (frame.ok()) frame = keep_entry_results(session, context, list, 0);
    for (std::size_t d = 1; d < count; ++d) {
        PartRun& run = runs[d];
        if (run.tag == -2) {
            if (frame.ok()) frame = scene_refusal(run_not_ended);
            continue;
        }
        if (frame.ok() && !run.result.ok()) frame = run.result;
        const auto held = parts[d].lock();
        draw_calls::fans::DrawnPart& part = *held;
        // Rebasing comes before the join, since the join moves the drawing away. It uses the
        // states the recorder holds now, after the parts before this one, not those this part
        // started from.
        draw_calls::fans::rebase_part_states(part.drawing.draws, part.marks, main.recorder->states.values);
        draw_calls::fans::join_part(*main.recorder, std::move(part.drawing));
        draw_calls::fans::carry_part_states(*main.recorder, part);
        // Only a texture the part changed is carried on. With base 5, an earlier part leaving 9
        // and this one still at 5, the recorder keeps 9.
        if (part.texture != base_texture) main.recorder->states.texture = part.texture;
        merge_words_back(session, run.transforms, base);
        if (frame.ok()) {
            main.recorder->snapshot.reset();
            frame = keep_entry_results(session, context, list, d);
        }
    }
    main.recorder->snapshot.reset();
    return frame;
}

Status draw_view_with_mirror(Session& session, FrameContext& context, std::uint32_t n, DrawPool* pool) {
    // View 1 uses slots 1 and 3; a view 2 would need slot 4, which doesn't exist.
    if (n > 1) return scene_refusal(parts_on_one_slot);
    FrameOwner& owner = context.owner;
    PartList list;
    list.entries = {{view_part, n}, {mirror_part, n}};
    list.values = {view_draw_value(owner, n), 0};
    const std::uint16_t control = x87::control_word();
    // Made in the before step and released in the after step, so draw_entry may run only between
    // the two.
    std::unique_ptr<WorkerCopy> copy;
    // One for each part, so that two threads never write the same transforms.
    ViewTransforms drawn_here, drawn_aside;

    draw_calls::fans::SlotPartSteps steps{*owner.scratch[0].recorder};
    steps.carried = [&] { return merged_words_of(*session.frame.view_transforms.read()); };
    steps.write_carried = [&](std::size_t k, std::uint32_t value) {
        session.frame.view_transforms.write()->set_u32(view_transforms::merged_word(k), value);
    };
    steps.before = [&] {
        hand_screen_words(session, context);
        copy = make_worker_copy(session);
    };
    steps.after = [&] {
        clear_in_drawing(owner);
        copy.reset();
    };
    // The view in recorder 0 here, the mirror in recorder 1 as a part; each slot its own copy.
    scene::workers::ViewScratches bodies;
    bodies.recorders[part_slot(list.entries[0])] = owner.scratch[0].recorder;
    bodies.recorders[part_slot(list.entries[1])] = owner.scratch[1].recorder;
    for (std::uint32_t s = 0; s < scene::workers::view_slots; ++s) bodies.plains[s] = &owner.slots[s].plain;
    // Each part draws against its own copy of the view transforms; the words it leaves there are
    // the carried words it hands back.
    const auto draw_entry = [&](std::size_t d, ScratchRecord& scratch, ViewTransforms& transforms,
                                draw_calls::fans::CarriedWords& words, const scene::workers::WorkerShare* share) {
        // Runs on whichever thread draws the part. The control word belongs to a thread, so a pool
        // thread has to load the caller's before drawing.
        x87::load_control_word(control);
        transforms = copy->transforms;
        const std::uint32_t slot = part_slot(list.entries[d]);
        ViewWork work{session, context, n, owner.slots[slot], scratch, transforms, true, nullptr};
        work.share = share;
        const Status drawn = draw_view_entry(work, list, d, copy.get());
        // The words are handed back even when the drawing failed.
        words = merged_words_of(transforms);
        return drawn;
    };
    steps.draw_here = [&](std::uint32_t slot, draw_calls::fans::CarriedWords& words) {
        scene::workers::FrameViewSteps here;
        here.draw_view_to_scratch = [&](const scene::workers::ViewOutput& output, std::uint32_t) {
            return draw_entry(0, owner.scratch[0], drawn_here, words, output.share);
        };
        scene::workers::ViewInput input;
        input.slot = slot;
        input.plain_index = slot;
        input.share = share_input(context.settings);
        return scene::workers::draw_view_here(bodies, input, here);
    };
    steps.draw_part = [&](std::uint32_t slot, const draw_calls::StateValues& values, std::int32_t texture,
                          draw_calls::fans::CarriedWords& words) {
        owner.scratch[1].recorder->drawing = {};
        scene::workers::FrameViewSteps aside;
        // The mirror goes through the frame_views step instead of draw_view_to_scratch. It gets no
        // worker share, which only the view drawn here receives.
        aside.frame_views = [&](const scene::workers::ViewOutput&) {
            return draw_entry(1, owner.scratch[1], drawn_aside, words, nullptr);
        };
        scene::workers::ViewInput input;
        input.slot = slot;
        input.plain_index = slot;
        input.control_word = control;
        input.values = values;
        input.texture = texture;
        input.mirror = true;
        input.turn = 1;
        return scene::workers::draw_view_part(bodies, input, slot, aside);
    };
    // The view's kept results run its after-drawing step (the mirror copy) themselves.
    steps.keep_view_results = [&](std::uint32_t part) { return keep_entry_results(session, context, list, part); };
    // Without a pool, beside stays empty and no threads are offered.
    if (pool != nullptr)
        steps.beside = [pool](const std::function<void()>& job, const std::function<void()>& here) {
            pool->scope({job}, here);
        };
    steps.serial = context.settings.draw_serial;
    // The view and its mirror drawn beside each other: each resets only its own point records.
    const OnWorkers on_workers(pool != nullptr);
    return draw_calls::fans::draw_slot_parts(steps, part_slot(list.entries[0]), part_slot(list.entries[1]));
}

Status draw_race_scene(Session& session, FrameContext& context, std::uint32_t n, std::uint32_t p, bool single) {
    ZELK_TRY(prepare_view(session, context, n));
    FrameOwner& owner = context.owner;
    ZELK_TRY(note_slot_figure(session, owner.slots[n]));
    // Noted for both mirror slots whether or not a mirror will be drawn, since that is decided
    // further down.
    if (n < 2) ZELK_TRY(note_slot_figure(session, owner.slots[n + 2]));

    const ViewSettings& settings = context.settings;
    if (mirror_wanted(session, context, n, p)) {
        // Two lanes are enough here even without a pool, unlike in view_way: draw_view_with_mirror
        // also takes a null pool.
        if (effective_lanes(settings) >= 2) return draw_view_with_mirror(session, context, n, context.pool);
        ZELK_TRY(draw_view_serially(session, context, n, single));
        ZELK_TRY(draw_mirror_serially(session, context, n));
        // Kept after both drawings. In the path above, the steps keep the results themselves.
        return keep_view_results(session, context, n, true);
    }
    switch (view_way(settings, context.pool != nullptr)) {
        case ViewWay::Serial: return draw_view_serially(session, context, n, single);
        case ViewWay::PartedOnPool: return draw_view_parted(session, context, n, single, context.pool);
        case ViewWay::PartedHere: return draw_view_parted(session, context, n, single, nullptr);
    }
    return ok();
}

}  // namespace zelk::race
