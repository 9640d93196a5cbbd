// The carousel's and titles' steps: the eased turn frame by frame and the turn a move starts, the
// car caption's refusal, the pictures forgotten, the gearing title, the page and best scores
// titles, the slide show's title and the "player n" line, the side panel under its clip, the car
// figures' car, the model steps' refusals, the car pictures they load and the camera they give
// the view.
#include <gtest/gtest.h>

#include "game_data/players_store.hpp"
#include "owners/access.hpp"
#include "owners/owners.hpp"
#include "screens/fn_list/fn_list.hpp"
#include "screens/steps/carousel_steps.hpp"
#include "screens/steps/title_steps.hpp"
#include "menu_state/carousel_turn.hpp"
#include "owner_screen.hpp"
#include "screens/car_figures/figure_pages.hpp"
#include "screens/carousel/carousel_place.hpp"
#include "screens/steps/car_page_steps.hpp"
#include "screens/steps/model_steps.hpp"
#include "draw_calls/handles/platform_handles.hpp"
#include "game_data/cars_store.hpp"
#include "gfx/draw2d/draw_glyph.hpp"
#include "zelk/core/saves/car_lists.hpp"
#include "zelk/demo/files/glyph_records.hpp"
#include "zelk/test/lexicon_room.hpp"

namespace zelk::screens {
namespace carousel_steps_test {

struct Turn {
    std::uint32_t count, index, phase, last_time;
    std::uint8_t state;
};

menu::CarouselStore turned(const Turn& t, std::uint32_t now) {
    menu::CarouselStore c;
    c.record.count = t.count;
    c.record.further = {static_cast<std::int32_t>(t.index), static_cast<std::int32_t>(t.phase)};
    c.last_time = t.last_time;
    c.state = t.state;
    step_carousel(c, now);
    return c;
}

std::uint32_t phase_of(const menu::CarouselStore& c) {
    return static_cast<std::uint32_t>(c.record.further[scene::carousel_motion]);
}
std::uint32_t index_of(const menu::CarouselStore& c) {
    return static_cast<std::uint32_t>(c.record.further[scene::carousel_position]);
}

TEST(CarouselTurn, EasedFrameByFrame) {
    const menu::CarouselStore back_in_time = turned({5, 1, 0, 1000, 0}, 400);
    EXPECT_EQ(back_in_time.elapsed, 100u) << "a time gone back counts 100 ms";
    EXPECT_EQ(back_in_time.last_time, 400u);
    EXPECT_EQ(phase_of(back_in_time), 0u) << "state 0 only records the time";
    EXPECT_EQ(index_of(back_in_time), 1u);

    const menu::CarouselStore on = turned({5, 1, 0, 1000, 3}, 1100);
    EXPECT_EQ(phase_of(on), 335'544'320u);
    EXPECT_EQ(on.state, 1);
    EXPECT_EQ(on.elapsed, 100u);

    const menu::CarouselStore crossed = turned({5, 4, 0xFFFFFF00u, 1000, 1}, 1050);
    EXPECT_EQ(index_of(crossed), 0u);
    EXPECT_EQ(phase_of(crossed), 0u);
    EXPECT_EQ(crossed.state, 0);
    const menu::CarouselStore next = turned({5, 2, 0xFFFFFF00u, 1000, 1}, 1050);
    EXPECT_EQ(index_of(next), 3u);

    const menu::CarouselStore back = turned({5, 3, 1000, 1000, 2}, 1020);
    EXPECT_EQ(phase_of(back), 0u);
    EXPECT_EQ(back.state, 0);
    EXPECT_EQ(index_of(back), 3u) << "turning back keeps the index";
    const menu::CarouselStore partly_back = turned({5, 3, 0x80000000u, 1000, 2}, 1020);
    EXPECT_EQ(phase_of(partly_back), 0x80000000u - (0x10000000u + (1u << 26)));
    EXPECT_EQ(partly_back.state, 2);
}

struct StepsRig {
    StepsRig() {
        owners.screens = menu::build_menu_owner();
        EXPECT_TRUE(string_table::write_lexicon_room(owners.language->strings, test::numbered_lexicon(1000)));
        string_table::publish_lexicon(owners.language->strings);
    }
    std::string buffer(PlainBuffer<256>& b) { return std::string(reinterpret_cast<const char*>(b.read()->data())); }
    void set_player(std::uint32_t player) {
        system::owner::write(owners.screens->events, [&](EventStore& e) { e.current_player = player; });
    }
    Owners& owners = shared();
    static Owners& shared() {
        static Owners& built = build_owners();
        return built;
    }
};

TEST(CarouselSteps, GearingTitleAndPlayerLines) {
    StepsRig rig;
    rig.set_player(1);
    system::owner::write(rig.owners.players->players[1],
                         [](PlayerRecord& r) { r.set_u32(player_field::gearing, 2); });
    ASSERT_TRUE(set_gearing_title_step(rig.owners));
    EXPECT_EQ(rig.buffer(rig.owners.screens->text_buffers.title), "T545");
    EXPECT_EQ(rig.owners.screens->flow_store.read()->gearing_shown, 2u);
    ASSERT_TRUE(set_player_number_text_step(rig.owners));
    EXPECT_EQ(rig.buffer(rig.owners.screens->text_buffers.number_text), "T402 T368");
    ASSERT_TRUE(set_slideshow_title_step(rig.owners));
    EXPECT_EQ(rig.buffer(rig.owners.screens->text_buffers.title), "T829");

    rig.set_player(4);
    const Status past = set_gearing_title_step(rig.owners);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, current_player_past_four);
    EXPECT_EQ(rig.buffer(rig.owners.screens->text_buffers.title), "T829") << "the title stays";
}

TEST(CarouselSteps, CarCaptionRefusalAndForgottenPictures) {
    StepsRig rig;
    const Status caption = set_car_caption_step(rig.owners);
    ASSERT_FALSE(caption.ok());
    EXPECT_EQ(caption.error().text, "no carousel records, or an entry past them");
    system::owner::write(rig.owners.screens->events, [](EventStore& e) { e.carousel.picture_slots = {3, 4, 5, 6}; });
    ASSERT_TRUE(opcode_steps()[74](rig.owners));
    system::owner::read(rig.owners.screens->events, [](const EventStore& e) {
        EXPECT_EQ(e.carousel.picture_slots, (std::array<std::int32_t, 4>{-1, -1, -1, -1}));
    });
    EXPECT_EQ(opcode_steps()[8], &step_carousel_step);
}


TEST(CarouselTurn, AMoveStartsATurn) {
    struct Case {
        const char* what;
        Turn from;
        bool forward;
        std::uint32_t index, phase;
        std::uint8_t state;
    };
    const Case cases[] = {
        {"Right at rest turns on from 0", {5, 2, 0, 0, 0}, true, 2, 0, 1},
        {"Right while turning on moves on first", {5, 4, 0x4000, 0, 1}, true, 0, 0, 1},
        {"Right while turning on with one entry", {1, 0, 0x4000, 0, 1}, true, 0, 0, 1},
        {"Left at rest steps back and turns back", {5, 0, 0, 0, 0}, false, 4, 0xFFFFFFFFu, 2},
        {"Left while turning back steps back again", {5, 3, 0x100, 0, 2}, false, 2, 0xFFFFFFFFu, 2},
        {"Left while turning on does nothing", {5, 3, 0x100, 0, 1}, false, 3, 0x100, 1},
        {"Left with one entry does nothing", {1, 0, 0, 0, 0}, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        menu::CarouselStore carousel;
        carousel.record.count = c.from.count;
        carousel.record.further = {static_cast<std::int32_t>(c.from.index), static_cast<std::int32_t>(c.from.phase)};
        carousel.state = c.from.state;
        menu::start_carousel_turn(carousel, c.forward);
        EXPECT_EQ(index_of(carousel), c.index) << c.what;
        EXPECT_EQ(phase_of(carousel), c.phase) << c.what;
        EXPECT_EQ(carousel.state, c.state) << c.what;
    }
}

TEST(CarouselSteps, PageAndBestScoresTitles) {
    StepsRig rig;
    menu::MenuOwner& menus = *rig.owners.screens;
    menu::lists::set(menus.lists_store, menu::list_id::page_titles, 3, 555);
    menu::lists::set(menus.lists_store, menu::list_id::best_scores_titles, 11, 600);
    system::owner::write(menus.events, [](EventStore& e) { e.current_page = 3; });
    ASSERT_TRUE(opcode_steps()[12](rig.owners));
    EXPECT_EQ(rig.buffer(menus.text_buffers.title), "T555");
    menus.pages_store.write()->pages[menu::page_word::scores] = 11;
    ASSERT_TRUE(opcode_steps()[26](rig.owners));
    EXPECT_EQ(rig.buffer(menus.text_buffers.caption), "T600");

    system::owner::write(menus.events, [](EventStore& e) { e.current_page = 4; });
    const Status page = opcode_steps()[12](rig.owners);
    ASSERT_FALSE(page.ok());
    EXPECT_EQ(page.error().text, "a page past the four");
    menus.pages_store.write()->pages[menu::page_word::scores] = 12;
    const Status scores = opcode_steps()[26](rig.owners);
    ASSERT_FALSE(scores.ok());
    EXPECT_EQ(scores.error().text, "a best scores page past its title");
    EXPECT_EQ(rig.buffer(menus.text_buffers.title), "T555");
    EXPECT_EQ(rig.buffer(menus.text_buffers.caption), "T600");
    system::owner::write(menus.events, [](EventStore& e) { e.current_page = 0; });
}

// A glyph table whose glyph 160 is a lit column two pixels wide down the whole screen.
std::uint32_t side_panel_sheet(gfx::GfxOwner& gfx) {
    gfx::ListFields list{0, 1u << 20, 161, 1u << 20};
    const auto table = gfx::hold_glyph_table(gfx.glyph_store, list);
    EXPECT_TRUE(table.ok());
    std::vector<test::GlyphBytes> glyphs(160, test::long_glyph(0, 0, {{0xFFFFFF}}));
    glyphs.push_back(test::long_glyph(0, 0, std::vector<std::vector<std::int64_t>>(600, {0xFFFFFF, 0xFFFFFF})));
    EXPECT_TRUE(gfx::write_glyph_source(gfx.glyph_store, *table, 0, test::glyph_table(glyphs)).ok());
    return *table;
}

TEST(CarouselSteps, TheSidePanelDrawsOnlyBetweenItsRows) {
    StepsRig rig;
    test::OwnerScreen screen(rig.owners, {});
    gfx::GfxOwner& gfx = rig.owners.picture->gfx;
    const std::uint32_t table = side_panel_sheet(gfx);
    rig.owners.screens->loop_store.write()->overlay_glyph_table = table;
    const gfx::ClipRect whole = gfx.surface.clip;

    ASSERT_TRUE(opcode_steps()[9](rig.owners));
    EXPECT_FALSE(screen.lit_in(0, 800, 0, 600)) << "the flag clear draws nothing";
    EXPECT_EQ(gfx.surface.clip, whole);

    rig.owners.screens->flow_store.write()->flag_12 = 1;
    ASSERT_TRUE(opcode_steps()[9](rig.owners));
    EXPECT_FALSE(screen.lit_in(0, 2, 0, 203));
    EXPECT_TRUE(screen.lit_in(0, 2, 203, 204));
    EXPECT_TRUE(screen.lit_in(0, 2, 454, 455));
    EXPECT_FALSE(screen.lit_in(0, 2, 455, 600));
    EXPECT_EQ(gfx.surface.clip, whole);

    rig.owners.screens->loop_store.write()->overlay_glyph_table = table + 4;
    EXPECT_FALSE(opcode_steps()[9](rig.owners).ok()) << "a table that names no glyphs";
    EXPECT_EQ(gfx.surface.clip, whole) << "the clip comes back after a refused draw";
    rig.owners.screens->flow_store.write()->flag_12 = 0;
    rig.owners.screens->loop_store.write()->overlay_glyph_table = 0;
}

TEST(CarouselSteps, TheCarFiguresCarIsTheCarouselsShownEntry) {
    StepsRig rig;
    Owners& owners = rig.owners;
    const Status no_list = opcode_steps()[47](owners);
    ASSERT_FALSE(no_list.ok());
    EXPECT_EQ(no_list.error().text, "no carousel records, or an entry past them");

    // Description 5 at entry 0 of every list; its words as the car figures pages number them.
    for (InlineSection<saves::car_lists::Entries>& list : owners.players->car_lists->store_lists) {
        auto entries = list.write();
        if (!entries->empty()) (*entries)[0] = saves::car_lists::handle_base | 5;
    }
    for (std::size_t w = 0; w < 30; ++w) {
        const std::uint32_t value = 1000 + static_cast<std::uint32_t>(w);
        std::memcpy(owners.players->cars[5].data() + 4 * w, &value, 4);
    }
    system::owner::write(owners.screens->events, [](EventStore& e) {
        e.carousel.list_kind = 0;
        e.shown_car = 0;
    });
    const auto words = cars_store::carousel_description_words(owners);
    ASSERT_TRUE(words.ok()) << words.error().text;
    EXPECT_EQ((*words)[0], 1000u) << "word 0, the car number";
    EXPECT_EQ((*words)[3], 1003u) << "word 3, the first figure";
    EXPECT_EQ((*words)[28], 1028u) << "word 28, the long description";

    system::owner::write(owners.screens->events, [](EventStore& e) { e.current_page = 4; });
    const Status past = opcode_steps()[47](owners);
    ASSERT_FALSE(past.ok());
    EXPECT_EQ(past.error().text, figures_page_past_four);
    system::owner::write(owners.screens->events, [](EventStore& e) {
        e.current_page = 0;
        e.carousel.list_kind = cars_store::no_list;
    });
}

TEST(CarouselSteps, TheKindModelsRefusals) {
    StepsRig rig;
    menu::MenuOwner& menus = *rig.owners.screens;
    struct Case {
        std::uint32_t highlighted, kind;
        std::string_view refusal;  // empty: drawn
    };
    const Case cases[] = {
        {0, 600, highlight_past_kinds},  {257, 600, highlight_past_kinds}, {255, 737, kind_past_records},
        {255, 674, kind_past_places}, {255, 673, {}}, {255, 600, {}}, {256, 600, {}}, {1, 601, {}},
    };
    (*menus.lists_store.own_places.write())[72] = {8, -70, 300};
    (*menus.lists_store.own_places.write())[0] = {12, -1, -1};
    // The model steps draw through the menu screen's own place: the view they leave, drawn or
    // refused, is the view they found.
    const auto view_words = [&] {
        const auto words = rig.owners.plain->read<race::PlainCell::MatrixWords>();
        return std::vector<std::uint8_t>(words->all().begin(), words->all().end());
    };
    const std::vector<std::uint8_t> view_before = view_words();
    for (const Case& c : cases) {
        menus.loop_store.write()->current_value = c.highlighted;
        // Item h shows the kinds' entry h - 1 (item 1 the first entry, item 256 the last).
        menus.carousel_store.write()->record.entries[(c.highlighted + 255) & 0xFF] = c.kind;
        menus.carousel_store.write()->record.last_kind = 0;
        const Status drawn = opcode_steps()[71](rig.owners);
        if (c.refusal.empty()) {
            ASSERT_TRUE(drawn.ok()) << c.kind << ": " << drawn.error().text;
            EXPECT_EQ(menus.carousel_store.read()->record.last_kind, static_cast<std::int32_t>(c.kind));
        } else {
            ASSERT_FALSE(drawn.ok()) << c.highlighted << " " << c.kind;
            EXPECT_EQ(drawn.error().text, c.refusal);
        }
        EXPECT_EQ(view_words(), view_before) << c.highlighted << " " << c.kind;
    }
    const scene::CarouselPicture picture = *rig.owners.scene->menu_models.picture.read();
    EXPECT_EQ(picture.scale, 12) << "kind 601's own place";
    EXPECT_EQ(picture.height, -70) << "a height of -1 keeps kind 673's";
    EXPECT_EQ(picture.second_angle, 300);
    *menus.lists_store.own_places.write() = {};
    menus.loop_store.write()->current_value = 0;

    // The car figures screen without a car draws nothing, even a car past the kinds.
    system::owner::write(menus.events, [](EventStore& e) {
        e.no_car_word = 1;
        e.shown_car = 300;
    });
    EXPECT_TRUE(opcode_steps()[73](rig.owners).ok());
    system::owner::write(menus.events, [](EventStore& e) { e.no_car_word = 0; });
    const Status shown = opcode_steps()[73](rig.owners);
    ASSERT_FALSE(shown.ok());
    EXPECT_EQ(shown.error().text, shown_past_kinds);
    system::owner::write(menus.events, [](EventStore& e) { e.shown_car = 0; });
}

// The carousel of cars 10 to 14 (list kind 0) in carousel mode `mode` at index `index`.
void set_car_carousel(Owners& owners, std::uint8_t mode, std::uint32_t index) {
    cars_store::give_cars_their_default_descriptions(owners);
    for (InlineSection<saves::car_lists::Entries>& list : owners.players->car_lists->store_lists) {
        auto entries = list.write();
        std::fill(entries->begin(), entries->end(), saves::car_lists::end_mark);
        for (std::size_t at = 0; at < 5 && at < entries->size(); ++at)
            (*entries)[at] = saves::car_lists::handle_base | static_cast<std::uint32_t>(10 + at);
    }
    system::owner::write(owners.screens->events, [](EventStore& e) { e.carousel.list_kind = 0; });
    auto carousel = owners.screens->carousel_store.write();
    carousel->record.kind = mode;
    carousel->record.count = 5;
    carousel->record.further = {static_cast<std::int32_t>(index), 0};
}

// Highlighted item 1 names kind 600, a kind with no own place, for the kind model's step.
void menus_kind_entry(Owners& owners) {
    owners.screens->loop_store.write()->current_value = 1;
    owners.screens->carousel_store.write()->record.entries[0] = 600;
}

std::array<std::int32_t, 4> picture_slots(Owners& owners) {
    return system::owner::read(owners.screens->events, [](const EventStore& e) { return e.carousel.picture_slots; });
}

TEST(CarouselSteps, TheCarsInViewAroundTheIndexWrapAtTheCount) {
    EXPECT_EQ(carousel_in_view(5, 0), (std::array<std::uint32_t, 4>{4, 0, 1, 2}));
    EXPECT_EQ(carousel_in_view(5, 4), (std::array<std::uint32_t, 4>{3, 4, 0, 1}));
    EXPECT_EQ(carousel_in_view(5, 5), (std::array<std::uint32_t, 4>{4, 0, 1, 2}));
    EXPECT_EQ(carousel_in_view(1, 0), (std::array<std::uint32_t, 4>{0, 0, 0, 0}));
}

TEST(CarouselSteps, CarPicturesLoadOnlyInTheCarModesAndAllFourAgainOnceForgotten) {
    StepsRig rig;
    Owners& owners = rig.owners;
    // The front end's catalogue: the car picture slots from 700, the first 32 on card places 0 to
    // 31, all 34 cars' held in system places from 200 (car c's picture k in place 200 + 8 c + k).
    scene::TextureSlots& slots = owners.scene->texture_slots;
    const scene::TextureSlots kept = slots;
    for (std::size_t n = 0; n < 32; ++n) slots.card_places[scene::first_car_picture_slot + n] = static_cast<std::int32_t>(n);
    for (std::size_t n = 0; n < 34 * 8; ++n)
        slots.system_places[scene::first_car_picture_slot + n] = static_cast<std::int32_t>(200 + n);
    // What picture slot s's picture k shows on the card.
    const auto card_picture = [&](std::size_t slot, std::size_t k) { return slots.wanted[8 * slot + k]; };
    const auto car_picture = [](std::int32_t car, std::int32_t k) { return 200 + 8 * car + k; };
    for (const std::uint8_t mode : {0, 10, 15}) {
        set_car_carousel(owners, mode, 0);
        ASSERT_TRUE(opcode_steps()[72](owners).ok()) << int{mode};
        EXPECT_EQ(picture_slots(owners), (std::array<std::int32_t, 4>{-1, -1, -1, -1})) << int{mode};
        EXPECT_EQ(card_picture(0, 0), 200) << int{mode} << ": the slot's own picture";
        EXPECT_EQ(card_picture(3, 7), 231) << int{mode};
    }
    for (const std::uint8_t mode : {11, 12, 13, 14}) {
        set_car_carousel(owners, mode, 0);
        ASSERT_TRUE(opcode_steps()[74](owners).ok());
        const Status drawn = opcode_steps()[72](owners);
        ASSERT_TRUE(drawn.ok()) << int{mode} << ": " << drawn.error().text;
        // Entries 4, 0, 1 and 2 are cars 14, 10, 11 and 12, each with its eight pictures.
        EXPECT_EQ(picture_slots(owners), (std::array<std::int32_t, 4>{14, 10, 11, 12})) << int{mode};
        EXPECT_EQ(card_picture(0, 0), car_picture(14, 0));
        EXPECT_EQ(card_picture(1, 3), car_picture(10, 3));
        EXPECT_EQ(card_picture(3, 7), car_picture(12, 7));
    }
    // One on, car 13 comes into view in the slot car 14 left; forgotten, all four load in order.
    owners.screens->carousel_store.write()->record.further[scene::carousel_position] = 1;
    ASSERT_TRUE(opcode_steps()[72](owners).ok());
    EXPECT_EQ(picture_slots(owners), (std::array<std::int32_t, 4>{13, 10, 11, 12}));
    ASSERT_TRUE(opcode_steps()[74](owners).ok());
    ASSERT_TRUE(opcode_steps()[72](owners).ok());
    EXPECT_EQ(picture_slots(owners), (std::array<std::int32_t, 4>{10, 11, 12, 13}));

    // The shown car's screen loads them around the shown car, in its own mode only.
    ASSERT_TRUE(opcode_steps()[74](owners).ok());
    system::owner::write(owners.screens->events, [](EventStore& e) { e.shown_car = 4; });
    owners.screens->carousel_store.write()->record.kind = 12;
    ASSERT_TRUE(opcode_steps()[73](owners).ok());
    EXPECT_EQ(picture_slots(owners), (std::array<std::int32_t, 4>{-1, -1, -1, -1}));
    owners.screens->carousel_store.write()->record.kind = 11;
    ASSERT_TRUE(opcode_steps()[73](owners).ok());
    EXPECT_EQ(picture_slots(owners), (std::array<std::int32_t, 4>{13, 14, 10, 11}));
    EXPECT_EQ(card_picture(1, 0), car_picture(14, 0)) << "the shown car's pictures on the card";

    // A list without its cars refuses the step.
    system::owner::write(owners.screens->events, [](EventStore& e) {
        e.carousel.list_kind = cars_store::no_list;
        e.shown_car = 0;
    });
    const Status refused = opcode_steps()[72](owners);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text, "no carousel entries' records");
    owners.screens->carousel_store.write()->record = {};
    slots = kept;
}

// Once the front end has placed textures on the card, a model step's set-up maps which card place
// shows each picture and loads the card places whose wanted texture changed, once.
TEST(CarouselSteps, TheModelStepsMapThePicturesCardPlacesAndLoadTheChangedTextures) {
    StepsRig rig;
    Owners& owners = rig.owners;
    scene::TextureSlots& slots = owners.scene->texture_slots;
    const scene::TextureSlots kept = slots;
    slots.card_places[5] = 0;
    slots.system_places[5] = 3;
    slots.place_pictures[3] = 777;
    slots.card_place_count = 1;
    const std::uint64_t uploads = slots.uploads;
    auto recorders = std::make_unique<draw_calls::DrawRecorders>();
    draw_calls::handles::set_platform_handles(owners.picture->gfx, *recorders);
    struct Cleared {
        ~Cleared() { draw_calls::handles::clear_platform_handles(); }
    } cleared;
    set_car_carousel(owners, 0, 0);
    ASSERT_TRUE(opcode_steps()[72](owners).ok());
    EXPECT_EQ(slots.picture_card_places[777], 0);
    EXPECT_EQ(slots.loaded[0], 3);
    EXPECT_EQ(slots.uploads, uploads + 1);
    ASSERT_TRUE(opcode_steps()[72](owners).ok());
    EXPECT_EQ(slots.uploads, uploads + 1) << "an unchanged card place is not loaded again";
    slots = kept;
    owners.screens->carousel_store.write()->record = {};
}

// The three model steps give the view record the carousel's camera words: the live plain slot's
// (the fourth words of its view matrices' rows, 16 bytes apart from the composed matrix), or,
// with the fixed-camera switch's bit 0 set, the fixed carousel camera.
TEST(CarouselSteps, TheModelStepsGiveTheViewTheCarouselsCamera) {
    StepsRig rig;
    Owners& owners = rig.owners;
    std::array<std::uint32_t, 12> live{};
    {
        auto words = owners.plain->write<race::PlainCell::MatrixWords>();
        for (std::size_t k = 0; k < 12; ++k) {
            live[k] = 0x100 + static_cast<std::uint32_t>(k);
            words->set_u32(4 * 64 + 12 + 16 * k, live[k]);
            // The words beside them are not the camera's.
            words->set_u32(4 * 64 + 8 + 16 * k, 0xBAD);
        }
    }
    scene::MenuModels& models = owners.scene->menu_models;
    std::array<std::uint32_t, 12> fixed{};
    for (std::size_t k = 0; k < 12; ++k) fixed[k] = 0x200 + static_cast<std::uint32_t>(k);
    models.fixed_camera = fixed;
    set_car_carousel(owners, 0, 0);
    menus_kind_entry(owners);
    struct Case {
        int opcode;
        std::uint32_t fixed_switch;
        const std::array<std::uint32_t, 12>& camera;
    };
    const Case cases[] = {{72, 0, live}, {72, 2, live}, {72, 1, fixed}, {73, 0, live}, {73, 3, fixed},
                          {71, 0, live}, {71, 1, fixed}};
    for (const Case& c : cases) {
        models.view.write()->camera.fill(0);
        models.fixed_camera_switch = c.fixed_switch;
        const Status drawn = opcode_steps()[static_cast<std::size_t>(c.opcode)](owners);
        ASSERT_TRUE(drawn.ok()) << c.opcode << ": " << drawn.error().text;
        EXPECT_EQ(models.view.read()->camera, c.camera) << "opcode " << c.opcode << ", switch " << c.fixed_switch;
    }
    models.fixed_camera_switch = 0;
    owners.screens->loop_store.write()->current_value = 0;
    owners.screens->carousel_store.write()->record = {};
}

}  // namespace carousel_steps_test
}  // namespace zelk::screens
