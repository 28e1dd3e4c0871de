// OpenGL 3.3 core renderer through libepoxy. Every quad of a frame goes into
// one vertex array; a batch ends only where the texture or the blend mode
// changes, or at a clear. Pictures become textures the first time they are
// drawn, with linear filtering.
#include "platform/sdl_gl/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace zk {
namespace {

// Maps drawing-area pixels to clip space with u_area; with an 800 x 600 area, a_pos (0,0) becomes
// (-1,1) and (800,600) becomes (1,-1), so y runs downwards as in the game.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform vec2 u_area;
out vec2 v_uv;
out vec4 v_colour;
void main() {
  // Drawing-area pixels, origin top left, y down, to clip space.
  gl_Position = vec4(a_pos.x / u_area.x * 2.0 - 1.0, 1.0 - a_pos.y / u_area.y * 2.0, 0.0, 1.0);
  v_uv = a_uv;
  v_colour = a_colour;
}
)";

// Each texel is multiplied by the vertex colour, so a rectangle sampling the white texel comes out
// as its plain colour and alpha.
const char* kFragmentShader = R"(#version 330 core
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_texture;
out vec4 o_colour;
void main() { o_colour = texture(u_texture, v_uv) * v_colour; }
)";

// Returns 0 on failure, having deleted the shader and put the log (at most 511 characters) into
// error; Init tests for that 0.
GLuint Compile(GLenum type, const char* source, std::string& error) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Turns an alpha of 0 to 1 into a byte, clamping values outside that range first; 0.5 gives 127.5,
// which lround makes 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

bool GlRenderer::Init(int area_w, int area_h, std::string& error) {
  area_w_ = area_w;
  area_h_ = area_h;
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is not available (found " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10) + ")";
    return false;
  }
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
  // The fragment shader is compiled only when the vertex shader compiled, so error keeps the first
  // failure's log.
  GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
  if (!vs || !fs) return false;
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // The linked program keeps the compiled code, so the shader objects can go at once.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "shader program does not link";
    return false;
  }
  glUseProgram(program_);
  u_area_ = glGetUniformLocation(program_, "u_area");
  // u_area stays the area's size for good; SetDrawableSize changes the viewport, not this uniform.
  glUniform2f(u_area_, static_cast<float>(area_w_), static_cast<float>(area_h_));
  glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  // Colour bytes are normalised, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));

  // Rectangles sample this one white texel, so they share the shader.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // Rows are packed tightly (alignment 1), so textures of any width upload correctly and
  // ReadPixels can use a stride of exactly w * 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  return true;
}

void GlRenderer::Shutdown() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (white_) glDeleteTextures(1, &white_);
  if (program_) glDeleteProgram(program_);
  vbo_ = vao_ = white_ = program_ = 0;
}

void GlRenderer::SetDrawableSize(int w, int h) {
  // Quads already queued are drawn with the old viewport before the letterbox changes.
  Flush();
  drawable_w_ = std::max(w, 1);
  drawable_h_ = std::max(h, 1);
  // Largest uniform scale that fits, centred; the rest are black bars.
  const double scale = std::min(static_cast<double>(drawable_w_) / area_w_,
                                static_cast<double>(drawable_h_) / area_h_);
  // For a 1920 x 1080 drawable and an 800 x 600 area, scale is min(2.4, 1.8) = 1.8, giving a 1440
  // x 1080 view at x 240, y 0.
  view_w = std::max(1, static_cast<int>(std::lround(area_w_ * scale)));
  view_h = std::max(1, static_cast<int>(std::lround(area_h_ * scale)));
  view_x = (drawable_w_ - view_w) / 2;
  view_y = (drawable_h_ - view_h) / 2;
}

std::uint32_t GlRenderer::TextureFor(const TImage& image) {
  // A nonzero texture means the picture was uploaded before; the new name is stored back in the
  // image through const_cast, so each picture is uploaded only once.
  if (image.texture != 0) return image.texture;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.sheet_width(), image.sheet_height(), 0, GL_RGBA,
               GL_UNSIGNED_BYTE, image.pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const_cast<TImage&>(image).texture = texture;
  return texture;
}

void GlRenderer::ReleaseTexture(std::uint32_t texture) {
  Flush();  // queued quads may still sample it
  GLuint t = texture;
  glDeleteTextures(1, &t);
}

void GlRenderer::Push(const DrawCall& call, std::uint32_t texture) {
  // A new batch starts only where the texture or the blend differs from the last one; three quads
  // of one image with one blend make a single batch of 18 vertices.
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().blend != call.blend) {
    batches_.push_back({texture, call.blend, static_cast<int>(vertices_.size()), 0});
  }
  // Colour channels are taken as bytes as they stand; only alpha is a fraction.
  const std::uint8_t r = static_cast<std::uint8_t>(call.r), g = static_cast<std::uint8_t>(call.g),
                     b = static_cast<std::uint8_t>(call.b), a = Byte(call.alpha);
  // Corners 0 to 3 get (u0,v0), (u1,v0), (u1,v1), (u0,v1), and kOrder splits the quad into
  // triangles 0-1-2 and 0-2-3.
  const float us[4] = {call.u0, call.u1, call.u1, call.u0};
  const float vs[4] = {call.v0, call.v0, call.v1, call.v1};
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  for (int k : kOrder) vertices_.push_back({call.cx[k], call.cy[k], us[k], vs[k], r, g, b, a});
  batches_.back().count += 6;
}

void GlRenderer::Draw(const DrawCall& call) {
  switch (call.kind) {
    case DrawCall::kCls:
      // Queued quads are drawn first so that the clear covers them; the scissor keeps the clear
      // inside the view, leaving the bars as they are.
      Flush();
      glEnable(GL_SCISSOR_TEST);
      glScissor(view_x, view_y, view_w, view_h);
      glClearColor(call.r / 255.0f, call.g / 255.0f, call.b / 255.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      glDisable(GL_SCISSOR_TEST);
      break;
    case DrawCall::kRect:
      Push(call, white_);
      break;
    case DrawCall::kImage:
      // A call without a picture draws nothing.
      if (call.image) Push(call, TextureFor(*call.image));
      break;
  }
}

// Light adds the source, weighted by its alpha, to what is there; shade multiplies what is there
// by the source colour; any other value draws opaque.
void GlRenderer::ApplyBlend(int blend) {
  switch (blend) {
    case kBlendAlpha:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case kBlendLight:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
    case kBlendShade:
      glEnable(GL_BLEND);
      glBlendFunc(GL_DST_COLOR, GL_ZERO);
      break;
    default:
      glDisable(GL_BLEND);
      break;
  }
}

void GlRenderer::Flush() {
  if (vertices_.empty()) return;
  glViewport(view_x, view_y, view_w, view_h);
  glUseProgram(program_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const std::size_t bytes = vertices_.size() * sizeof(Vertex);
  // Capacity at least doubles, so growth is rare: from 0, 6000 bytes gives 6000; 7000 bytes next
  // then gives max(7000, 12000) = 12000.
  if (bytes > vbo_capacity_) {
    vbo_capacity_ = std::max(bytes, vbo_capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbo_capacity_), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan the old storage so the driver need not wait for the last frame.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbo_capacity_), nullptr, GL_STREAM_DRAW);
  }
  // Only the bytes of this frame's vertices are uploaded, even when the buffer is larger.
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& batch : batches_) {
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    ApplyBlend(batch.blend);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
  }
  // clear keeps the vectors' storage, so the next frame queues without allocating.
  vertices_.clear();
  batches_.clear();
}

void GlRenderer::ClearAll() {
  Flush();
  // The full drawable is the viewport here, so the bars are cleared too; the next Flush sets the
  // view again.
  glViewport(0, 0, drawable_w_, drawable_h_);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

std::vector<std::uint8_t> GlRenderer::ReadPixels(int& w, int& h) {
  Flush();
  w = drawable_w_;
  h = drawable_h_;
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * h * 4);
  // Reads the whole drawable, bars included, with the bottom row first.
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // OpenGL reads bottom row first.
  std::vector<std::uint8_t> out(rows.size());
  const std::size_t stride = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    // With h = 600, row 0 of out is row 599 of what was read.
    std::copy_n(rows.data() + (h - 1 - y) * stride, stride, out.data() + y * stride);
  }
  return out;
}

}  // namespace zk
