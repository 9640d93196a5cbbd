/*
 * Runs each best scores page inside with_best_times_context, which supplies the drawing context
 * and checks the owners first. The steps differ in the table function they call and the choice
 * they pass, and the page's status is returned unchanged.
 */
#include "screens/steps/best_scores_steps.hpp"

#include "owners/owners.hpp"
#include "screens/best_times/best_scores_table.hpp"
#include "screens/steps/best_times_context.hpp"

namespace zelk::screens {

Status draw_best_scores_step(Owners& owners) {
    // The owners are dereferenced inside the callback, after the check for missing screens and
    // saves; moving that out would skip the check.
    return with_best_times_context(owners, [&](DrawContext& context) {
        return draw_best_scores_pages(context, *owners.screens, *owners.saves->best_times_store);
    });
}

Status draw_arcade_best_scores_step(Owners& owners) {
    return with_best_times_context(owners, [&](DrawContext& context) {
        return draw_best_scores_table(context, *owners.screens, *owners.saves->best_times_store, arcade_scores_choice);
    });
}

Status draw_best_class_scores_step(Owners& owners) {
    return with_best_times_context(owners, [&](DrawContext& context) {
        // The last argument goes with the choice: true for the class page, false for the overall
        // one.
        return draw_best_scores_page(context, *owners.screens, *owners.saves->best_times_store, class_scores_choice, true);
    });
}

Status draw_best_overall_scores_step(Owners& owners) {
    return with_best_times_context(owners, [&](DrawContext& context) {
        return draw_best_scores_page(context, *owners.screens, *owners.saves->best_times_store, overall_scores_choice,
                                     false);
    });
}

}  // namespace zelk::screens
