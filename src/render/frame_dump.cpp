/*
 * Turns a noted drawing into bytes for two checks: `dump_bytes` lays the whole frame out for a
 * file, and `fan_hash` boils its draws down to one number. Both get texels through a
 * `TexelLookup`, so a caller can supply them from somewhere other than the texture store.
 * `frame_checks` ties them to the developer settings and keeps the counters that number the
 * frames. It has to run while the drawing still owns its draws and vertices.
 */
#include "render/frame_dump.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "draw_calls/texture_store/texture_store.hpp"
#include "fatal/refuse.hpp"
#include "zelk/base/error.hpp"
#include "zelk/base/hash/siphash.hpp"
#include "zelk/platform/program_log.hpp"
#include "zelk/platform/render/dev_checks.hpp"

namespace zelk::render {

namespace {

using draw_calls::DrawKind;
using draw_calls::DrawRecord;
using draw_calls::NotedDrawing;

struct Bytes {
    std::vector<std::uint8_t> out;
    void u32(std::uint32_t v) {
        // Lowest byte first, whatever the machine's own order: 0x01020304 is written as 04 03 02
        // 01.
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    }
    void raw(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
};

// Keeps the low 32 bits, the width of the dump's number fields.
std::uint32_t low(std::uint64_t v) {
    return static_cast<std::uint32_t>(v);
}

bool textured(const DrawRecord& d) {
    return d.kind == DrawKind::TexturedFan;
}

// The draw's vertices, checked against the vertex array.
std::span<const draw_calls::ScreenVertex> vertices_of(const NotedDrawing& drawing, const DrawRecord& d) {
    // Added in 64 bits, so a large `first_vertex` can't wrap round and pass the check.
    if (std::uint64_t{d.first_vertex} + d.vertex_count > drawing.vertices.size()) panic("a draw's vertices past the vertex array");
    return {drawing.vertices.data() + d.first_vertex, d.vertex_count};
}

// The distinct textures of the textured draws, by their first draw.
std::vector<const draw_calls::TextureItem*> frame_dump_frame_textures(const NotedDrawing& drawing) {
    // The pointers lead into `drawing.draws` and hold only while that vector is unchanged. A
    // texture's place in this list is the index its draws carry in the dump.
    std::vector<const draw_calls::TextureItem*> list;
    for (const DrawRecord& d : drawing.draws) {
        if (!textured(d)) continue;
        bool known = false;
        for (const auto* t : list) known = known || t->same_texture(d.texture);
        if (!known) list.push_back(&d.texture);
    }
    return list;
}

std::uint64_t fans_of(const NotedDrawing& drawing) {
    std::uint64_t n = 0;
    for (const DrawRecord& d : drawing.draws) n += d.kind != DrawKind::Clear;
    return n;
}

}  // namespace

TexelLookup held_texels() {
    return [](std::uint32_t id, std::uint32_t generation) -> std::optional<Texels> {
        const auto held = draw_calls::texture_store::held_texture(id, generation);
        if (!held) return std::nullopt;
        return Texels{held->bytes, held->length};
    };
}

// Writes a header, then the textures, then the draws in their noted order. The textures come first
// because a draw names its texture by index. Each draw starts with a tag that tells its layout: 2
// for a clear with four edges, 1 for a fan with vertices, states and texture index.
std::vector<std::uint8_t> dump_bytes(const NotedDrawing& drawing, const draw_calls::DrawTarget& target,
                                     const TexelLookup& texels) {
    Bytes b;
    b.raw("ZELKDUMP", 8);
    b.u32(low(target.width));
    b.u32(low(target.height));
    b.u32(static_cast<std::uint32_t>(target.mode));
    const auto textures = frame_dump_frame_textures(drawing);
    b.u32(static_cast<std::uint32_t>(textures.size()));
    for (const draw_calls::TextureItem* t : textures) {
        for (std::uint64_t v : {t->width, t->height, t->row_pitch, t->bytes_per_texel}) b.u32(low(v));
        for (std::uint32_t mask : t->masks) b.u32(mask);
        b.u32(low(t->byte_size));
        const auto held = texels(t->texture_id, t->generation);
        if (!held) fatal::refuse("a texture's pixels", "a noted texture's level is gone");
        b.raw(held->bytes, held->length);
    }
    b.u32(static_cast<std::uint32_t>(drawing.draws.size()));
    for (const DrawRecord& d : drawing.draws) {
        if (d.kind == DrawKind::Clear) {
            b.u32(2);
            for (std::uint64_t v : {d.left, d.top, d.right, d.bottom}) b.u32(low(v));
            continue;
        }
        const auto vertices = vertices_of(drawing, d);
        b.u32(1);
        b.u32(d.vertex_count);
        b.raw(vertices.data(), vertices.size_bytes());
        for (std::size_t s = 0; s < draw_calls::state_count; ++s)
            b.u32(d.snapshot ? static_cast<std::uint32_t>(d.snapshot->values[s]) : 0u);
        // An untextured draw keeps -1, which is written as 0xFFFFFFFF and can't be mistaken for
        // texture 0.
        std::int32_t index = -1;
        if (textured(d))
            for (std::size_t i = 0; i < textures.size(); ++i)
                if (textures[i]->same_texture(d.texture)) index = static_cast<std::int32_t>(i);
        b.u32(static_cast<std::uint32_t>(index));
    }
    // `b.out` is a member, so without the move the whole dump would be copied on return.
    return std::move(b.out);
}

// Smaller frames return before the counter moves, so `n` counts large frames only, starting at 1.
// The bytes are complete before the file is opened, so a missing texture leaves an existing file
// untouched. A failed write also gives a log line, with the reason in it.
std::optional<std::string> dump_check(const NotedDrawing& drawing, const draw_calls::DrawTarget& target, std::uint32_t n,
                                      std::atomic<std::uint32_t>& counter, const TexelLookup& texels,
                                      const std::string& path) {
    const std::uint64_t fans = fans_of(drawing);
    if (fans < large_frame_fans) return std::nullopt;
    if (counter.fetch_add(1) + 1 != n) return std::nullopt;
    const std::vector<std::uint8_t> bytes = dump_bytes(drawing, target, texels);
    std::string outcome = "written";
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // Saved at once, because `fclose` may overwrite errno. The file is closed even after a
        // short write, and the write's error is then the one reported.
        const int write_error = whole ? 0 : errno;
        const bool closed = std::fclose(file) == 0;
        if (!whole || !closed) outcome = fmt::format("failed: {}", std::strerror(whole ? errno : write_error));
    } else {
        outcome = fmt::format("failed: {}", std::strerror(errno));
    }
    return fmt::format("platform_3d: flush {} of {} fans dumped to {} ({} bytes, {} textures): {}", n, fans, dump_file,
                       bytes.size(), frame_dump_frame_textures(drawing).size(), outcome);
}

// Feeds each draw to the hasher in order, so swapping two draws changes the result. A texture
// enters by the hash of its texels and not by its id, so the same texels under another id give the
// same value. `known` keeps these hashes for the call, and a texture shared by many draws is read
// once.
std::uint64_t fan_hash(const NotedDrawing& drawing, const TexelLookup& texels) {
    hash::SipHasher13 h(0, 0);
    struct Known {
        std::uint32_t id, generation;
        std::uint64_t hash;
    };
    std::vector<Known> known;
    const auto texture_hash = [&](const draw_calls::TextureItem& t) {
        for (const Known& k : known)
            if (k.id == t.texture_id && k.generation == t.generation) return k.hash;
        hash::SipHasher13 th(0, 0);
        if (const auto held = texels(t.texture_id, t.generation)) {
            const std::uint64_t n = std::min<std::uint64_t>(t.byte_size, held->length);
            th.write_u64(1);
            th.write_u64(n);
            th.write({held->bytes, static_cast<std::size_t>(n)});
        } else {
            // A texture that isn't held is hashed as a lone 0 and isn't fatal here, unlike in the
            // dump.
            th.write_u64(0);
        }
        known.push_back({t.texture_id, t.generation, th.finish()});
        return known.back().hash;
    };
    for (const DrawRecord& d : drawing.draws) {
        if (d.kind == DrawKind::Clear) {
            const std::uint8_t kind = 2;
            h.write({&kind, 1});
            h.write_u64(4);
            for (std::uint64_t v : {d.left, d.top, d.right, d.bottom}) h.write_u64(v);
            continue;
        }
        const std::uint8_t kind = 1;
        h.write({&kind, 1});
        for (const draw_calls::ScreenVertex& v : vertices_of(drawing, d)) {
            h.write_u64(8);
            h.write({reinterpret_cast<const std::uint8_t*>(&v), sizeof v});
        }
        h.write_u64(64);
        // A draw without a snapshot hashes like one whose states are all 0.
        for (std::size_t s = 0; s < draw_calls::state_count; ++s)
            h.write_u32(d.snapshot ? static_cast<std::uint32_t>(d.snapshot->values[s]) : 0u);
        if (textured(d)) {
            h.write_u64(1);
            h.write_u64(texture_hash(d.texture));
        } else {
            h.write_u64(0);
        }
    }
    return h.finish();
}

std::string fan_hash_line(const NotedDrawing& drawing, std::atomic<std::uint32_t>& counter, const TexelLookup& texels) {
    const std::uint64_t hash = fan_hash(drawing, texels);
    return fmt::format("fan hash {}: {} commands, {:016x}", counter.fetch_add(1), drawing.draws.size(), hash);
}

// The dump looks at every frame and picks by fan count, while the hash takes scene frames only.
// The two counters are separate, so a frame's number in one says nothing about the other.
void frame_checks(const NotedDrawing& drawing, const draw_calls::DrawTarget& target, bool scene_frame) {
    const dev::DevChecks& settings = dev::read_dev_checks();
    static std::atomic<std::uint32_t> dump_counter{0}, fan_hash_counter{0};
    if (settings.dump)
        if (auto line = dump_check(drawing, target, *settings.dump, dump_counter, held_texels())) logfile::write_program_line(*line);
    if (scene_frame && settings.fan_hash) logfile::write_program_line(fan_hash_line(drawing, fan_hash_counter, held_texels()));
}

}  // namespace zelk::render
