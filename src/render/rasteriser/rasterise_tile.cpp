// The band walk: each draw in list order, clears on the depth buffer, fans as triangles set up
// with the top-left rule, their rows found from a conservative span and shaded span by span.
#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <numeric>

#include <emmintrin.h>

#include "draw_calls/handles/render_stats.hpp"
#include "render/rasteriser/setup.hpp"
#include "zelk/base/error.hpp"
#include "zelk/platform/pool/data_parallel.hpp"

namespace zelk::render::rasteriser {
namespace {

using draw_calls::DrawKind;
using draw_calls::DrawRecord;
constexpr float rasterise_tile_byte_scale = 1.0f / 255.0f;

std::array<float, 4> channels(std::uint32_t word) {
    std::array<float, 4> out{};
    for (unsigned k = 0; k < 4; ++k) out[k] = static_cast<float>((word >> (8 * k)) & 0xFF) * rasterise_tile_byte_scale;
    return out;
}

RasterVertex raster_vertex(const draw_calls::ScreenVertex& v) {
    return {channels(v.diffuse), channels(v.specular), v.x, v.y, v.z, v.rhw, v.u, v.v};
}

// A float to a 32-bit integer, saturating; NaN gives 0.
std::int64_t saturate(float value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0f) return 2147483647;
    if (value <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<std::int64_t>(value);
}

std::uint64_t to_unsigned(float value) {
    if (std::isnan(value) || value <= 0.0f) return 0;
    if (value >= 18446744073709551615.0f) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(value);
}

bool is_power_of_two(std::uint64_t value) {
    return std::has_single_bit(value);
}

// The far depth (1.0) over `count` floats, four at a time: the compiler makes of std::fill a loop of
// one float a store.
void fill_far(float* at, std::uint64_t count) {
    const __m128 far = _mm_set1_ps(1.0f);
    std::uint64_t k = 0;
    for (; k + 4 <= count; k += 4) _mm_storeu_ps(at + k, far);
    for (; k < count; ++k) at[k] = 1.0f;
}

void clear_depth(const DrawRecord& draw, const RasterBand& band) {
    const std::uint64_t left = std::max(draw.left, band.x0), top = std::max(draw.top, band.y0);
    const std::uint64_t right = std::min(draw.right, band.x1), bottom = std::min(draw.bottom, band.y1);
    if (left >= right || top >= bottom) return;
    for (std::uint64_t y = top; y < bottom; ++y) {
        const std::uint64_t at = (y - band.y0) * band.depth_pitch;
        if (at + right > band.depth_length) panic("rasteriser: a colour or depth index past its band");
        fill_far(band.depth + at + left, right - left);
    }
}

// The level to sample: the base texture (none) when the stretch is small, else the level of as
// many further quarterings as the smaller stretch allows.
std::optional<std::size_t> mip_level(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c,
                                     float w, float h, std::size_t levels) {
    const float dbu = (b.u - a.u) * w, dbv = (b.v - a.v) * h;
    const float dcu = (c.u - a.u) * w, dcv = (c.v - a.v) * h;
    const float bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
    const float k = 1.0f / (cy * bx - by * cx);
    const float du_dx = k * (cy * dbu - by * dcu), dv_dx = k * (cy * dbv - by * dcv);
    const float du_dy = k * (bx * dcu - cx * dbu), dv_dy = k * (bx * dcv - cx * dbv);
    const float s = ((du_dy * du_dy + du_dx * du_dx) + dv_dx * dv_dx) + dv_dy * dv_dy;
    const float t = du_dx * dv_dy - dv_dx * du_dy;
    float m = (s - std::sqrt(std::max(s * s - 4.0f * t * t, 0.0f))) * 0.5f;
    if (m < 2.0f) return std::nullopt;
    std::size_t level = 0;
    m *= 0.25f;
    while (level + 1 < levels && m >= 2.0f) {
        m *= 0.25f;
        ++level;
    }
    return level;
}

void fill_texture(TriangleSetup& s, const texels::TexelSource& source) {
    s.source = source;
    const bool standard = texels::standard_masks(source);
    s.texel_mode = standard ? TexelMode::Standard : TexelMode::ByMasks;
    s.alpha_fill = standard && source.masks[3] == 0 ? 0xFF000000u : 0u;
    const std::uint64_t w = std::max<std::uint64_t>(source.width, 1), h = std::max<std::uint64_t>(source.height, 1);
    s.wrap_by_mask = is_power_of_two(w) && is_power_of_two(h);
    s.column_mask = static_cast<std::uint32_t>(w - 1);
    s.row_mask = static_cast<std::uint32_t>(h - 1);
    s.shift_addressing = is_power_of_two(source.row_pitch) && is_power_of_two(source.bytes_per_texel);
    s.row_shift = s.shift_addressing ? static_cast<unsigned>(std::countr_zero(source.row_pitch)) : 0;
    s.texel_shift = s.shift_addressing ? static_cast<unsigned>(std::countr_zero(source.bytes_per_texel)) : 0;
    s.direct_reads = source.bytes_per_texel == 4 && source.bytes != nullptr &&
                     source.length >= (h - 1) * source.row_pitch + w * source.bytes_per_texel;
}

bool edge_inside(float value, std::uint8_t top_left) {
    return value > 0.0f || (value == 0.0f && top_left) || std::isnan(value);
}

struct EdgeValues {
    float bc, ca, ab;
};

// The edges B->C, C->A and A->B along one row: each edge's value at column x is
// (y - p.y) x (q.x - p.x) - (x - p.x) x (q.y - p.y) for its ends p and q; the row's term is found
// once for all the row's columns.
struct EdgeRow {
    std::array<float, 3> row_term, from_x, rise;
};

EdgeRow edge_row(const TriangleSetup& s, float yf) {
    const std::array<const RasterVertex*, 3> from{&s.b, &s.c, &s.a}, to{&s.c, &s.a, &s.b};
    EdgeRow row;
    for (unsigned e = 0; e < 3; ++e) {
        const RasterVertex &p = *from[e], &q = *to[e];
        row.row_term[e] = (yf - p.y) * (q.x - p.x);
        row.from_x[e] = p.x;
        row.rise[e] = q.y - p.y;
    }
    return row;
}

EdgeValues edges_at(const EdgeRow& row, float xf) {
    return {row.row_term[0] - (xf - row.from_x[0]) * row.rise[0], row.row_term[1] - (xf - row.from_x[1]) * row.rise[1],
            row.row_term[2] - (xf - row.from_x[2]) * row.rise[2]};
}

bool inside(const TriangleSetup& s, const EdgeRow& row, std::uint64_t x) {
    const EdgeValues e = edges_at(row, static_cast<float>(x));
    return edge_inside(e.bc, s.top_left[0]) && edge_inside(e.ca, s.top_left[1]) && edge_inside(e.ab, s.top_left[2]);
}

// The three weights at a span's first pixel and their steps along the row.
struct Weights {
    float a, b, c, da, db, dc;
};

// The starts (or, with Steps, the steps) of every quantity a span interpolates, from the weights.
// A step depends on the triangle alone: it is found once for all the triangle's rows.
template <bool Steps>
void interpolate(const TriangleSetup& s, const Weights& w, RowSetup& r) {
    const auto put = [&w](float& start, float& step, float qa, float qb, float qc) {
        if constexpr (Steps) step = (w.db * qb + w.da * qa) + w.dc * qc;
        else start = (w.b * qb + w.a * qa) + w.c * qc;
    };
    const RasterVertex &a = s.a, &b = s.b, &c = s.c;
    for (unsigned k = 0; k < 4; ++k) put(r.diffuse[k], r.diffuse_step[k], a.diffuse[k], b.diffuse[k], c.diffuse[k]);
    put(r.z, r.z_step, a.z, b.z, c.z);
    put(r.fog, r.fog_step, a.specular[3], b.specular[3], c.specular[3]);
    put(r.rhw, r.rhw_step, a.rhw, b.rhw, c.rhw);
    put(r.u_rhw, r.u_rhw_step, s.u_rhw[0], s.u_rhw[1], s.u_rhw[2]);
    put(r.v_rhw, r.v_rhw_step, s.v_rhw[0], s.v_rhw[1], s.v_rhw[2]);
    put(r.u, r.u_step, a.u, b.u, c.u);
    put(r.v, r.v_step, a.v, b.v, c.v);
}

// Rows row_start..row_end - 1 of the triangle within columns column_start..column_end - 1 of the
// band.
std::uint64_t draw_rows(const TriangleSetup& s, const RasterBand& band, std::uint64_t column_start,
                        std::uint64_t column_end, std::uint64_t row_start, std::uint64_t row_end) {
    const RasterVertex &a = s.a, &b = s.b, &c = s.c;
    const float inv = s.inverse_area;
    const float da = -(c.y - b.y) * inv, db = -(a.y - c.y) * inv, dc = -(b.y - a.y) * inv;
    RowSetup steps;
    interpolate<true>(s, Weights{0, 0, 0, da, db, dc}, steps);
    std::uint64_t written = 0;
    for (std::uint64_t y = row_start; y < row_end; ++y) {
        const float yf = static_cast<float>(y);
        float left = static_cast<float>(column_start), right = static_cast<float>(column_end);
        bool empty = false;
        const EdgeRow edges = edge_row(s, yf);
        for (unsigned e = 0; e < 3; ++e) {
            const float dy = edges.rise[e];
            if (dy != 0.0f) {
                const float xc = edges.row_term[e] / dy + edges.from_x[e];
                if (!std::isfinite(xc)) continue;
                if (dy > 0.0f) right = std::fmin(right, std::ceil(xc) + 1.0f);
                if (dy < 0.0f) left = std::fmax(left, std::floor(xc) - 1.0f);
            } else if (edges.row_term[e] < 0.0f) {
                empty = true;
            }
        }
        if (empty) continue;
        const std::uint64_t xl = to_unsigned(std::fmax(left, static_cast<float>(column_start)));
        const std::uint64_t xr = to_unsigned(std::fmax(std::fmin(right, static_cast<float>(column_end)), 0.0f));
        if (xr <= xl) continue;
        std::uint64_t first = xl;
        while (first < xr && !inside(s, edges, first)) ++first;
        if (first == xr) continue;
        std::uint64_t last = xr - 1;
        while (last > first && !inside(s, edges, last)) --last;

        const EdgeValues e = edges_at(edges, static_cast<float>(first));
        const Weights w{e.bc * inv, e.ca * inv, e.ab * inv, da, db, dc};
        RowSetup r = steps;
        interpolate<false>(s, w, r);
        written += fill_tile_spans(s, band, y, first, last, r);
    }
    return written;
}

struct DrawTexture {
    std::optional<texels::TexelSource> base;
    const LevelList* levels = nullptr;
};

DrawTexture draw_texture(const RasterFrame& frame, const DrawRecord& draw) {
    DrawTexture out;
    if (draw.kind != DrawKind::TexturedFan) return out;
    const draw_calls::TextureItem& item = draw.texture;
    const auto found = std::lower_bound(frame.textures.begin(), frame.textures.end(), item,
                                        [](const FrameTexture& t, const draw_calls::TextureItem& i) {
                                            return t.texture_id != i.texture_id ? t.texture_id < i.texture_id
                                                                                : t.generation < i.generation;
                                        });
    if (found == frame.textures.end() || found->texture_id != item.texture_id || found->generation != item.generation)
        panic("a noted texture's level was taken above");
    texels::TexelSource source;
    source.bytes = found->bytes;
    source.length = found->length;
    source.width = item.width;
    source.height = item.height;
    source.row_pitch = item.row_pitch;
    source.bytes_per_texel = item.bytes_per_texel;
    source.masks = item.masks;
    for (const FrameMipEntry& entry : frame.mips) {
        if (entry.texture_id == item.texture_id && entry.generation == item.generation && entry.levels) {
            out.levels = entry.levels.get();
            source.levels = entry.levels->data();
            source.level_count = entry.levels->size();
            break;
        }
    }
    out.base = source;
    return out;
}

// A triangle of a fan as set up once for every band of a frame, and its columns and rows: the
// columns are clamped to the frame's width when a band is drawn.
struct FanTriangle {
    TriangleSetup setup;
    std::int64_t column_start = 0, column_end = 0;
    std::uint64_t row_start = 0, row_end = 0;
};

// The triangles of a frame's fans that reach a region, set up once: draw i's are
// triangles[first[i]] .. triangles[first[i + 1] - 1].
struct FrameFans {
    std::vector<FanTriangle> triangles;
    std::vector<std::uint32_t> first;
};

// The region of the frame a set of bands covers and the frame's width and height.
struct Region {
    std::uint64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::uint64_t width = 0, height = 0;
};

// Whether a draw's box reaches within a pixel of the rectangle x0..x1, y0..y1.
bool reaches(const DrawRecord& draw, std::uint64_t x0, std::uint64_t y0, std::uint64_t x1, std::uint64_t y1) {
    const float left = static_cast<float>(x0) - 1.0f, right = static_cast<float>(x1) + 1.0f;
    const float top = static_cast<float>(y0) - 1.0f, bottom = static_cast<float>(y1) + 1.0f;
    return !(draw.max_x < left || draw.min_x > right || draw.max_y < top || draw.min_y > bottom);
}

// The triangle v0, vi, vj set up, or none when it is culled, flat or reaches no pixel of the region.
std::optional<FanTriangle> set_up_triangle(const Region& region, const DrawTexture& texture,
                                           const draw_calls::PipelineKey& key, const RasterVertex& v0,
                                           const RasterVertex& vi, const RasterVertex& vj) {
    const float area = (vi.x - v0.x) * (vj.y - v0.y) - (vi.y - v0.y) * (vj.x - v0.x);
    if (area == 0.0f || !std::isfinite(area)) return std::nullopt;
    if (key.cull == 3 && area < 0.0f) return std::nullopt;
    if (key.cull == 2 && area > 0.0f) return std::nullopt;
    FanTriangle out;
    TriangleSetup& s = out.setup;
    s.a = v0;
    s.b = area < 0.0f ? vj : vi;
    s.c = area < 0.0f ? vi : vj;
    const RasterVertex &a = s.a, &b = s.b, &c = s.c;

    const float min_x = std::fmin(std::fmin(a.x, b.x), c.x), max_x = std::fmax(std::fmax(a.x, b.x), c.x);
    const float min_y = std::fmin(std::fmin(a.y, b.y), c.y), max_y = std::fmax(std::fmax(a.y, b.y), c.y);
    out.column_start = std::max<std::int64_t>(saturate(std::floor(min_x)), 0);
    out.column_end = std::max<std::int64_t>(saturate(std::ceil(max_x)), 0);
    out.row_start = static_cast<std::uint64_t>(std::max<std::int64_t>(saturate(std::floor(min_y)), 0));
    out.row_end = static_cast<std::uint64_t>(
        std::clamp<std::int64_t>(saturate(std::ceil(max_y)), 0, static_cast<std::int64_t>(region.height)));
    const std::uint64_t column_end = std::min(static_cast<std::uint64_t>(out.column_end), region.width);
    if (std::max(static_cast<std::uint64_t>(out.column_start), region.x0) >= std::min(column_end, region.x1) ||
        std::max(out.row_start, region.y0) >= std::min(out.row_end, region.y1))
        return std::nullopt;

    if (texture.base) {
        texels::TexelSource source = *texture.base;
        std::optional<std::size_t> level;
        if (texture.levels && !texture.levels->empty() && key.linear_filter && key.mip_linear) {
            level = mip_level(a, b, c, static_cast<float>(source.width), static_cast<float>(source.height),
                              texture.levels->size());
        }
        if (level) source = texels::level_source((*texture.levels)[*level], texture.base->masks[3]);
        fill_texture(s, source);
    }
    const auto top_left = [](const RasterVertex& p, const RasterVertex& q) {
        return static_cast<std::uint8_t>(p.y > q.y || (p.y == q.y && p.x < q.x));
    };
    s.top_left = {top_left(b, c), top_left(c, a), top_left(a, b)};
    s.fog_colour = channels(static_cast<std::uint32_t>(key.fog_colour));
    s.inverse_area = 1.0f / std::fabs(area);
    s.u_rhw = {a.u * a.rhw, b.u * b.rhw, c.u * c.rhw};
    s.v_rhw = {a.v * a.rhw, b.v * b.rhw, c.v * c.rhw};
    s.alpha_reference = static_cast<float>(key.alpha_reference) / 255.0f;
    s.key = key;
    s.clamp = key.clamp != 0;
    choose_span_shader(s);
    return out;
}

// Sets up the triangles of one fan that reach the region.
void set_up_fan(const RasterFrame& frame, const Region& region, const DrawRecord& draw, std::vector<FanTriangle>& out) {
    const std::vector<draw_calls::ScreenVertex>& vertices = frame.drawing->vertices;
    if (std::uint64_t{draw.first_vertex} + draw.vertex_count > vertices.size())
        panic("rasteriser: a fan's vertices past the vertex array");
    if (draw.vertex_count < 3) return;
    const DrawTexture texture = draw_texture(frame, draw);
    std::array<RasterVertex, 8> local{};
    std::vector<RasterVertex> heap;
    RasterVertex* fan = local.data();
    if (draw.vertex_count > local.size()) {
        heap.resize(draw.vertex_count);
        fan = heap.data();
    }
    for (std::uint32_t i = 0; i < draw.vertex_count; ++i) fan[i] = raster_vertex(vertices[draw.first_vertex + i]);
    const draw_calls::PipelineKey key = draw.snapshot ? draw.snapshot->key : draw_calls::PipelineKey{};
    for (std::uint32_t i = 1; i + 1 < draw.vertex_count; ++i)
        if (auto triangle = set_up_triangle(region, texture, key, fan[0], fan[i], fan[i + 1])) out.push_back(*triangle);
}

// Every fan of the frame that reaches the region, set up once for all its bands.
FrameFans set_up_fans(const RasterFrame& frame, const Region& region) {
    FrameFans fans;
    const std::vector<DrawRecord>& draws = frame.drawing->draws;
    fans.first.reserve(draws.size() + 1);
    for (const DrawRecord& draw : draws) {
        if (fans.triangles.size() > std::numeric_limits<std::uint32_t>::max())
            panic("rasteriser: more triangles in a frame than it can count");
        fans.first.push_back(static_cast<std::uint32_t>(fans.triangles.size()));
        if (draw.kind != DrawKind::Clear && reaches(draw, region.x0, region.y0, region.x1, region.y1))
            set_up_fan(frame, region, draw, fans.triangles);
    }
    fans.first.push_back(static_cast<std::uint32_t>(fans.triangles.size()));
    return fans;
}

Region region_of(std::span<const RasterBand> bands) {
    Region region{std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<std::uint64_t>::max(), 0, 0, 0, 0};
    for (const RasterBand& band : bands) {
        region.x0 = std::min(region.x0, band.x0);
        region.y0 = std::min(region.y0, band.y0);
        region.x1 = std::max(region.x1, band.x1);
        region.y1 = std::max(region.y1, band.y1);
        region.width = std::max(region.width, band.depth_pitch);
        region.height = std::max(region.height, band.frame_height);
    }
    return region;
}

// The triangle's rows and columns within the band.
std::uint64_t draw_triangle(const FanTriangle& t, const RasterBand& band) {
    const std::uint64_t column_start = std::max(static_cast<std::uint64_t>(t.column_start), band.x0);
    const std::uint64_t column_end = std::min(
        static_cast<std::uint64_t>(std::min(t.column_end, static_cast<std::int64_t>(band.depth_pitch))), band.x1);
    const std::uint64_t row_start = std::max(t.row_start, band.y0);
    const std::uint64_t row_end = std::min(std::min(t.row_end, band.frame_height), band.y1);
    if (column_start >= column_end || row_start >= row_end) return 0;
    return draw_rows(t.setup, band, column_start, column_end, row_start, row_end);
}

std::uint64_t micros_since(std::chrono::steady_clock::time_point start) {
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() < 0 ? 0 : static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
}

}  // namespace

std::vector<RasterBand> frame_bands(std::uint32_t* colour, std::uint64_t colour_pitch, float* depth,
                                    std::uint64_t width, std::uint64_t height, std::uint8_t* depth_due) {
    const std::uint64_t rows = band_rows;
    const std::uint64_t count = band_count(height);
    std::vector<RasterBand> bands;
    bands.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t y0 = i * rows, y1 = std::min(height, y0 + rows);
        RasterBand band;
        band.colour = colour + y0 * colour_pitch;
        band.colour_length = y1 == height ? (y1 - y0 - 1) * colour_pitch + width : (y1 - y0) * colour_pitch;
        band.depth = depth + y0 * width;
        band.depth_length = (y1 - y0) * width;
        band.colour_pitch = colour_pitch;
        band.depth_pitch = width;
        band.frame_height = height;
        band.x0 = 0;
        band.y0 = y0;
        band.x1 = width;
        band.y1 = y1;
        band.depth_due = depth_due == nullptr ? nullptr : depth_due + i;
        bands.push_back(band);
    }
    return bands;
}

void settle_depth(const RasterBand& band) {
    if (band.depth_due == nullptr || *band.depth_due == 0) return;
    fill_far(band.depth, band.depth_length);
    *band.depth_due = 0;
}

namespace {

// Whether a clear takes in every row of a band that keeps a flag for its depth, so that setting
// the flag stands for the clear: the band is filled once, by the first draw that reaches it, and a
// frame that draws nothing on it after its clear fills nothing.
bool clears_whole(const DrawRecord& clear, const RasterBand& band) {
    return band.depth_due != nullptr && band.x0 == 0 && band.x1 >= band.depth_pitch && clear.left <= band.x0 &&
           clear.top <= band.y0 && clear.right >= band.x1 && clear.bottom >= band.y1;
}

std::uint64_t draw_band(const RasterFrame& frame, const FrameFans& fans, const RasterBand& band) {
    const auto start = std::chrono::steady_clock::now();
    const std::vector<DrawRecord>& draws = frame.drawing->draws;
    std::uint64_t written = 0;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const DrawRecord& draw = draws[i];
        if (draw.kind == DrawKind::Clear) {
            if (clears_whole(draw, band)) {
                *band.depth_due = 1;
                continue;
            }
            settle_depth(band);
            clear_depth(draw, band);
            continue;
        }
        if (!reaches(draw, band.x0, band.y0, band.x1, band.y1)) continue;
        settle_depth(band);
        for (std::uint32_t k = fans.first[i]; k < fans.first[i + 1]; ++k) written += draw_triangle(fans.triangles[k], band);
    }
    RenderStats& stats = render_stats();
    stats.pixels.fetch_add(written);
    stats.raster_tile_us.fetch_add(micros_since(start));
    return written;
}

}  // namespace

std::uint64_t rasterise_tile(const RasterFrame& frame, const RasterBand& band) {
    return draw_band(frame, set_up_fans(frame, region_of({&band, 1})), band);
}

std::vector<std::uint64_t> draw_bands(const std::vector<RasterBand>& bands, const RasterFrame& frame,
                                      std::span<const std::uint64_t> costs) {
    std::vector<std::uint64_t> written(bands.size(), 0);
    const FrameFans fans = set_up_fans(frame, region_of(bands));
    std::vector<std::size_t> order(bands.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (costs.size() == bands.size())
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return costs[a] > costs[b]; });
    // Each runner takes the next band of the order until none is left: a worker that starts
    // late, or is held up, leaves its share to the others.
    std::atomic<std::size_t> next{0};
    const std::size_t runners = std::min(pool::worker_count(), bands.size());
    pool::parallel_for(runners, [&](std::size_t) {
        for (std::size_t k = next.fetch_add(1); k < order.size(); k = next.fetch_add(1))
            written[order[k]] = draw_band(frame, fans, bands[order[k]]);
    });
    return written;
}

}  // namespace zelk::render::rasteriser
