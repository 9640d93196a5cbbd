// The GLSL sources of the OpenGL backend, written for OpenGL ES 3.0 (first line
// "#version 300 es"; the desktop context compiles them as "#version 330 core").
#pragma once

#include <string_view>

namespace zelk::render::gl_sources {

extern const std::string_view flip_vertex;
extern const std::string_view fit_vertex;
extern const std::string_view overlay_fragment;
extern const std::string_view present_blue_first;
extern const std::string_view present_red_first;
extern const std::string_view present_mixed;
extern const std::string_view sharp_fragment;
extern const std::string_view stretch_fragment;
extern const std::string_view copy_fragment;
extern const std::string_view quad_vertex;
extern const std::string_view quad_fragment;
// The scene templates: the kind's defines and the cut defines go after the first line.
extern const std::string_view scene_vertex;
extern const std::string_view scene_fragment;

}  // namespace zelk::render::gl_sources
