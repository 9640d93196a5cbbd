/*
 * Guards every f32 access to the fan vertex table with a range check that comes before the borrow,
 * so a refused index never reaches the table.
 */
#include "effects/plain_operands.hpp"

#include "fatal/refuse.hpp"
#include "zelk/base/math/x87.hpp"
#include "zelk/base/memory/range_check.hpp"

namespace zelk::effects::plain {
namespace {

void check_operand(std::size_t index) {
    // Four bytes must fit: in a table of 12,288 bytes the last index is 12,284, and it need not be
    // a multiple of four.
    const Status checked =
        plain_buffer::check_area_range("\tsession", marks::fan_vertex_table_size, index, 4, operand_what);
    if (!checked.ok()) fatal::refuse(operand_what, checked.error().text);
}

}  // namespace

double read_f32(std::size_t index, InlineSection<marks::FanVertices>& buffer) {
    check_operand(index);
    return buffer.read()->f32(index);
}

void write_f32(InlineSection<marks::FanVertices>& buffer, std::size_t index, double value) {
    check_operand(index);
    const float stored = x87::store_f32(value);
    buffer.write()->set_f32(index, stored);
}

}  // namespace zelk::effects::plain
