/*
 * Passes vertex array, buffer and attribute calls on to GL while recording where each attribute
 * reads and how many bytes the buffers hold. From that record draw_extent works out how many
 * vertices the bound vertex array can supply, and refuses a draw that needs more. The answer is
 * cached, and cache_valid is cleared when the array, an attribute or a buffer size changes. Bind
 * an array buffer before calling buffer_data or vertex_attribute, as both work on the recorded
 * one.
 */
#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "zelk/platform/ffi/gl_ops.hpp"

namespace zelk::gl {
namespace {

std::uint64_t type_size(GLenum type) {
    switch (type) {
        case BYTE:
        case UNSIGNED_BYTE: return 1;
        case SHORT:
        case UNSIGNED_SHORT: return 2;
        // Types not listed count as 4 bytes, the size of GL's int and float.
        default: return 4;
    }
}

}  // namespace

void bind_vertex_array(GlState& state, GLuint vertex_array) {
    {
        ExtentHold extent(state);
        if (extent->vertex_array != vertex_array) extent->cache_valid = false;
        extent->vertex_array = vertex_array;
    }
    state.gl.glBindVertexArray(vertex_array);
}

void bind_array_buffer(GlState& state, GLuint buffer) {
    // The cache stays valid here, because attributes remember the buffer they were set with.
    ExtentHold(state)->array_buffer = buffer;
    state.gl.glBindBuffer(ARRAY_BUFFER, buffer);
}

void record_buffer_size(GlState& state, GLuint buffer, std::uint64_t bytes) {
    ExtentHold extent(state);
    extent->buffer_sizes[buffer] = bytes;
    extent->cache_valid = false;
}

void buffer_data(GlState& state, std::span<const std::uint8_t> bytes, GLenum usage) {
    // The name is copied out so that this hold is over before record_buffer_size takes its own.
    GLuint buffer = ExtentHold(state)->array_buffer;
    state.gl.glBufferData(ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), usage);
    record_buffer_size(state, buffer, bytes.size());
}

void vertex_attribute(GlState& state, GLuint index, GLint count, GLenum type, bool normalized, std::uint32_t stride,
                      std::uint64_t offset) {
    {
        ExtentHold extent(state);
        if (extent->array_buffer == 0) refuse(fmt::format("vertex attribute {}: no array buffer is bound", index));
        if (index >= attribute_limit) {
            refuse(fmt::format("vertex attribute {}: past the attributes the record follows", index));
        }
        auto& list = extent->attributes[extent->vertex_array];
        // Indices skipped over get default records, and draw_extent passes over those whose buffer
        // is 0.
        if (list.size() < index + 1) list.resize(index + 1);
        list[index] = {offset, static_cast<std::uint64_t>(std::max(count, 0)) * type_size(type), stride,
                       extent->array_buffer};
        extent->cache_valid = false;
    }
    state.gl.glEnableVertexAttribArray(index);
    // With an array buffer bound, GL reads this pointer as a byte offset into it.
    state.gl.glVertexAttribPointer(index, count, type, normalized ? 1 : 0, static_cast<GLsizei>(stride),
                                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
}

// Without a fit, the fit, bars and wash uniforms keep the values last set on the program.
void draw_fullscreen_program(GlState& state, const FlipProgram& program, bool flip, std::optional<Fit> fit) {
    auto& gl = state.gl;
    gl.glUseProgram(program.program);
    gl.glUniform1f(program.flip, flip ? 1.0f : 0.0f);
    if (fit) {
        gl.glUniform4fv(program.fit, 1, fit->rectangle.data());
        gl.glUniform1f(program.bars, fit->bars ? 1.0f : 0.0f);
        // Unit 1 is where bind_wash_texture puts its texture.
        gl.glUniform1i(program.wash, 1);
        gl.glUniform1f(program.has_wash, state.has_wash ? 1.0f : 0.0f);
    }
    {
        ExtentHold extent(state);
        Status fits = gpu_extent::draw_extent(*extent, 0, 3);
        if (!fits) refuse(fits.error().text);
    }
    gl.glDrawArrays(TRIANGLES, 0, 3);
}

}  // namespace zelk::gl

namespace zelk::gpu_extent {

// A vertex array with no attributes on record has no limit, so the cached count is the largest
// 64-bit value.
Status draw_extent(gl::VertexExtent& extent, std::int32_t first, std::int32_t count) {
    if (first < 0 || count < 0) return Error::bad_input("a draw with a negative first or count");
    if (!extent.cache_valid) {
        std::uint64_t least = std::numeric_limits<std::uint64_t>::max();
        auto list = extent.attributes.find(extent.vertex_array);
        if (list != extent.attributes.end()) {
            for (const auto& record : list->second) {
                if (record.buffer == 0) continue;
                auto size = extent.buffer_sizes.find(record.buffer);
                std::uint64_t bytes = size == extent.buffer_sizes.end() ? 0 : size->second;
                std::uint64_t supplied = 0;
                // A buffer with no recorded size, or too small for one vertex, supplies 0 and so
                // blocks all but empty draws.
                if (bytes >= record.offset + record.size) {
                    if (record.stride == 0) panic("a vertex attribute with a stride of 0");
                    // The last vertex needs its own bytes but not a full stride. With 100 bytes,
                    // offset 4, size 12 and stride 16, 84 / 16 + 1 gives 6 vertices.
                    supplied = (bytes - record.offset - record.size) / record.stride + 1;
                }
                least = std::min(least, supplied);
            }
        }
        extent.cached = least;
        extent.cache_valid = true;
    }
    if (std::uint64_t(first) + std::uint64_t(count) > extent.cached) {
        return Error::bad_input(
            fmt::format("a draw of {} vertices from {} when the buffers hold {}", count, first, extent.cached));
    }
    return ok();
}

}  // namespace zelk::gpu_extent
