/*
 * Sends a page number to the drawing function of the matching page and gathers from the owners
 * what that page needs. An unknown number falls through to the default case and draws nothing.
 */
#include "dev_window/pages/owned_pages.hpp"

#include "dev_window/pages/developers_page.hpp"
#include "dev_window/pages/players_dump.hpp"
#include "dev_window/pages/screens_page.hpp"
#include "game_data/cars_store.hpp"
#include "menu_state/menu_owner.hpp"
#include "menu_state/process_values.hpp"
#include "owners/owners.hpp"
#include "scene/course/course_number.hpp"

namespace zelk::dev_window {

void draw_owned_page(std::size_t page, Owners& owners) {
    Session& session = *owners.session;
    switch (page) {
        case players_page_number:
            players::draw_players_page(owners, session);
            break;
        case screens_page_number:
            draw_screens_page(*owners.screens->section_tables.read(), menu::dev_requests().screen);
            break;
        case developers_page_number:
            // The course and car lookups are passed as callables, so they run when the page calls
            // them. They hold references to session and owners, which must outlive every such
            // call.
            draw_developers_page(DevelopersInputs{
                race::dev_launch::dev_launch_choices(), menu::dev_requests().tool,
                [&session](std::uint32_t course) { return session.course_presence.read()->at(course); },
                [&owners](std::uint32_t car) { return cars_store::car_name(owners, car); },
                [&] { return scene::file_numbers_store::count_course_files(session, *owners.scene); }});
            break;
        default:
            break;
    }
}

}  // namespace zelk::dev_window
