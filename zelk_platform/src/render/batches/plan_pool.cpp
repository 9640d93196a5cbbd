// The process-wide pool of batch plans, and the developer cuts that rewrite a plan's batches.
#include <algorithm>

#include "zelk/platform/render/batches.hpp"
#include "zelk/platform/render/gpu_cuts.hpp"

namespace zelk::render::batches {
namespace {

struct PlanPool {
    PoisonLock lock;
    std::vector<BatchPlan> plans;
};
PlanPool& plan_pool() {
    static PlanPool pool;
    return pool;
}

// Clearing the vectors normally keeps their capacity, so a reused plan need not allocate again.
// The memo key, the previous snapshot and the pending batch may stay, because the flags reset here
// stop them from being read.
void empty_plan(BatchPlan& plan) {
    plan.vertices.clear();
    plan.batches.clear();
    plan.bounds.clear();
    plan.textures.clear();
    plan.texture_map.clear();
    plan.memo_set = false;
    plan.previous = BatchPlan::Previous::None;
    plan.width = plan.height = 0;
    plan.comparer = nullptr;
    plan.texture_ids.clear();
    plan.triangle_bounds.clear();
    plan.pending = false;
    plan.pending_fan.clear();
    plan.second_entries.clear();
    plan.second_attributes.clear();
    plan.see_through = plan.additive = plan.second_attributes_on = false;
}

}  // namespace

PoisonLock& pool_lock() {
    return plan_pool().lock;
}

// Hands out the plan returned last, or a new one when the pool is empty, so callers never wait for
// a plan to come back.
BatchPlan take_plan() {
    PlanPool& pool = plan_pool();
    PoisonGuard guard(pool.lock);  // a broken lock is used all the same
    if (pool.plans.empty()) return {};
    BatchPlan plan = std::move(pool.plans.back());
    pool.plans.pop_back();
    return plan;
}

void return_plan(BatchPlan plan) {
    // Emptied before the lock is taken, which keeps the locked part short. If the pool is full,
    // the plan is simply destroyed on return.
    empty_plan(plan);
    PlanPool& pool = plan_pool();
    PoisonGuard guard(pool.lock);
    if (pool.plans.size() < pooled_plans_most) pool.plans.push_back(std::move(plan));
}

std::size_t pooled_plans() {
    PlanPool& pool = plan_pool();
    PoisonGuard guard(pool.lock);
    return pool.plans.size();
}

void apply_cuts(std::uint32_t cuts, BatchPlan& plan) {
    const bool blend = cut_on(cuts, GpuCut::blend), depth = cut_on(cuts, GpuCut::depth);
    const bool nearest = cut_on(cuts, GpuCut::nearest), linear = cut_on(cuts, GpuCut::linear);
    const bool seethru = cut_on(cuts, GpuCut::seethru), solid = cut_on(cuts, GpuCut::solid);
    if (!(blend || depth || nearest || linear || seethru || solid)) return;
    if (seethru || solid) {
        // Runs before the blend cut below, which zeroes the source blend that tells the two sorts
        // apart. With both cuts on, no batch remains.
        std::erase_if(plan.batches, [&](const Batch& b) { return b.blends() ? seethru : solid; });
    }
    for (Batch& b : plan.batches) {
        if (depth) {
            b.depth_compare = 8;
            b.depth_write = 0;
        }
        if (blend) b.source_blend = 0;
        // Nearest wins when both filter cuts are on.
        if (nearest) b.linear_filter = 0;
        else if (linear) b.linear_filter = 1;
    }
}

}  // namespace zelk::render::batches
