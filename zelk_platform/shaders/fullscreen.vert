#version 450
// Three vertices that cover the target.
layout(location = 0) out vec2 place;

void main() {
    vec2 st = vec2(float((gl_VertexIndex << 1) & 2), float(gl_VertexIndex & 2));
    place = st;
    gl_Position = vec4(2.0 * st.x - 1.0, 1.0 - 2.0 * st.y, 0.0, 1.0);
}
