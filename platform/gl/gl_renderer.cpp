// OpenGL 3.3 core renderer through libepoxy (OpenGL ES 3.0, that is WebGL2, in
// the web build: the same calls, another shader header). Every quad of a frame goes into
// one vertex array; a batch ends only where the texture or the blend mode
// changes, or at a clear. Pictures become textures the first time they are
// drawn, with linear filtering. On a software renderer the cost of a frame is
// nearly all in its pixels, so the unchanging start of the frames is copied
// from an offscreen texture that holds it (see the header), and no pass
// touches a pixel it does not change. Vertices reach the driver in chunks of
// at most kChunkVertices.
#include "platform/gl/gl_renderer.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <cmath>
#include <string>

namespace zk {
namespace {

#ifdef __EMSCRIPTEN__
#define ZK_GLSL_HEADER "#version 300 es\n"
#else
#define ZK_GLSL_HEADER "#version 330 core\n"
#endif

const char* kVertexShader = ZK_GLSL_HEADER R"(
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

const char* kFragmentShader = ZK_GLSL_HEADER R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_texture;
out vec4 o_colour;
void main() { o_colour = texture(u_texture, v_uv) * v_colour; }
)";

// Queues the compile; its status is read with the program's (CheckProgram).
GLuint Compile(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// The reason a shader did not compile, or "" when it did.
std::string CompileError(GLuint shader) {
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return "";
  char log[512] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  return std::string("shader does not compile: ") + log;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Once a prefix has been the same in this many frame pairs, the next frame
// that draws it again keeps its pixels: three frames in a row began alike.
constexpr int kStableFrames = 1;
// A clear alone is not worth a copy.
constexpr std::size_t kMinCached = 2;
// A frame with more calls than this (a tool drawing without ever swapping)
// is not remembered.
constexpr std::size_t kMaxRecorded = 1 << 16;
// Room for the calls of this many quads stays with the renderer; a list of
// calls that once held many more is given back when frames are small again.
constexpr std::size_t kKeptCalls = 4096;

// Vertices per upload: 2730 quads, 320 KB (a power of two, so the list of
// vertices never grows past it). A bigger frame is drawn in several uploads,
// in order, with the same result.
constexpr std::size_t kChunkVertices = 1 << 14;
// A software driver keeps what it was given until its threads have
// rasterised it: little per quad, but a copy of its whole state (Mesa's
// llvmpipe: about 35 KB) at every change of texture or blend. After this
// much work (in quads, a change counting kStateCost), the renderer waits
// until the driver has finished the portion before, so a frame of any size
// holds about two portions there (64 changes: some 5 MB). Smaller portions
// also rasterise faster than one huge one; a normal frame has fewer changes
// and never waits.
constexpr long kStateCost = 64;
constexpr long kFenceWork = 64 * kStateCost;

int NormalBlend(int blend) {
  return blend == kBlendAlpha || blend == kBlendLight || blend == kBlendShade ? blend : kBlendSolid;
}

// The cache texture's format. Mesa stores an unsized RGBA texture that is
// given BGRA bytes as BGRA, as it stores the window, so that the copies
// between the two are memory copies; WebGL2 has no BGRA and takes RGBA8.
#ifdef __EMSCRIPTEN__
constexpr GLint kCacheFormat = GL_RGBA8;
constexpr GLenum kCacheBytes = GL_RGBA;
#else
constexpr GLint kCacheFormat = GL_RGBA;
constexpr GLenum kCacheBytes = GL_BGRA;
#endif

// Whether every pixel of the picture has alpha 255.
bool Opaque(const std::vector<std::uint8_t>& rgba) {
  for (std::size_t i = 3; i < rgba.size(); i += 4) {
    if (rgba[i] != 255) return false;
  }
  return true;
}

}  // namespace

// True when the two calls put the same pixels on the same back buffer: every
// value the drawing reads is equal (the picture by its texture, which lives
// as long as the picture does; a released one empties the cache).
bool GlRenderer::SamePixels(const Quad& a, const Quad& b) {
  for (int k = 0; k < 4; ++k) {
    if (a.x[k] != b.x[k] || a.y[k] != b.y[k]) return false;
  }
  return a.u0 == b.u0 && a.v0 == b.v0 && a.u1 == b.u1 && a.v1 == b.v1 && a.texture == b.texture &&
         a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a && a.blend == b.blend;
}

// Everything else of a call is zero, so that two calls compare equal exactly
// when they draw the same: a clear keeps only its colour, a rectangle samples
// the white texel.
GlRenderer::Quad GlRenderer::Record(const DrawCall& call) {
  Quad q{};
  q.r = static_cast<std::uint8_t>(call.r);
  q.g = static_cast<std::uint8_t>(call.g);
  q.b = static_cast<std::uint8_t>(call.b);
  if (call.kind == DrawCall::kCls) return q;
  std::copy_n(call.cx, 4, q.x);
  std::copy_n(call.cy, 4, q.y);
  q.a = Byte(call.alpha);
  q.blend = static_cast<std::uint8_t>(NormalBlend(call.blend));
  if (call.kind == DrawCall::kRect) {
    q.texture = white_;
  } else {
    q.texture = TextureFor(*call.image);
    q.u0 = call.u0;
    q.v0 = call.v0;
    q.u1 = call.u1;
    q.v1 = call.v1;
  }
  // Alpha blending of an opaque texel at full alpha gives the texel itself:
  // the same pixels without reading the ones below.
  if (q.blend == kBlendAlpha && q.a == 255 &&
      std::find(opaque_.begin(), opaque_.end(), q.texture) != opaque_.end()) {
    q.blend = kBlendSolid;
    ++unblended_calls_;
  }
  return q;
}

bool GlRenderer::Init(int area_w, int area_h, std::string& error, bool wait_for_program) {
  area_w_ = area_w;
  area_h_ = area_h;
#ifndef __EMSCRIPTEN__
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is not available (found " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10) + ")";
    return false;
  }
#endif
  // The driver compiles and links while the game goes on (a browser's GPU
  // process does it on its own thread); the first question about the
  // outcome waits for it, so it is asked as late as the caller allows.
  shaders_[0] = Compile(GL_VERTEX_SHADER, kVertexShader);
  shaders_[1] = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  program_ = glCreateProgram();
  glAttachShader(program_, shaders_[0]);
  glAttachShader(program_, shaders_[1]);
  glLinkProgram(program_);
  program_checked_ = false;
  failure_.clear();
  if (wait_for_program && !CheckProgram()) {
    error = failure_;
    return false;
  }

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));

  // Rectangles sample this one white texel, so they share the shader.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  opaque_.assign(1, white_);

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  blend_applied_ = -1;
  needs_clear_ = true;
  frame_started_ = false;
  return true;
}

bool GlRenderer::CheckProgram() {
  if (program_checked_) return failure_.empty();
  program_checked_ = true;
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    // A shader that did not compile explains it best.
    for (GLuint shader : shaders_)
      if (failure_.empty()) failure_ = CompileError(shader);
    if (failure_.empty()) failure_ = "shader program does not link";
  }
  for (GLuint& shader : shaders_) {
    glDetachShader(program_, shader);
    glDeleteShader(shader);
    shader = 0;
  }
  if (!failure_.empty()) return false;
  glUseProgram(program_);
  u_area_ = glGetUniformLocation(program_, "u_area");
  glUniform2f(u_area_, static_cast<float>(area_w_), static_cast<float>(area_h_));
  glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
  return true;
}

void GlRenderer::Shutdown() {
  DropCache();
  ForgetHistory();
  if (fence_) glDeleteSync(static_cast<GLsync>(fence_));
  fence_ = nullptr;
  if (cache_fbo_) glDeleteFramebuffers(1, &cache_fbo_);
  if (cache_texture_) glDeleteTextures(1, &cache_texture_);
  cache_fbo_ = cache_texture_ = 0;
  cache_w_ = cache_h_ = 0;
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (white_) glDeleteTextures(1, &white_);
  for (GLuint& shader : shaders_) {
    if (shader) glDeleteShader(shader);
    shader = 0;
  }
  if (program_) glDeleteProgram(program_);
  vbo_ = vao_ = white_ = program_ = 0;
}

void GlRenderer::SetDrawableSize(int w, int h) {
  Flush();
  drawable_w_ = std::max(w, 1);
  drawable_h_ = std::max(h, 1);
  // Largest uniform scale that fits, centred; the rest are black bars.
  const Letterbox box = FitArea(drawable_w_, drawable_h_, area_w_, area_h_);
  view_x = box.x;
  view_y = box.y;
  view_w = box.w;
  view_h = box.h;
  // The cached pixels belong to the old size.
  DropCache();
  ForgetHistory();
}

std::uint32_t GlRenderer::TextureFor(const TImage& image) {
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
  if (Opaque(image.pixels())) opaque_.push_back(texture);
  // The driver keeps its own copy; the picture need not hold a second one.
  TImage& uploaded = const_cast<TImage&>(image);
  uploaded.texture = texture;
  uploaded.ReleasePixels();
  return texture;
}

void GlRenderer::ReleaseTexture(std::uint32_t texture) {
  Flush();  // queued quads may still sample it
  // Remembered calls may name the dying picture; a new one could later
  // take its address.
  DropCache();
  ForgetHistory();
  opaque_.erase(std::remove(opaque_.begin(), opaque_.end(), texture), opaque_.end());
  GLuint t = texture;
  glDeleteTextures(1, &t);
}

void GlRenderer::Push(const Quad& q) {
  if (vertices_.size() + 6 > kChunkVertices) DrawQueued();
  if (batches_.empty() || batches_.back().texture != q.texture || batches_.back().blend != q.blend) {
    batches_.push_back({q.texture, q.blend, static_cast<int>(vertices_.size()), 0});
  }
  const float us[4] = {q.u0, q.u1, q.u1, q.u0};
  const float vs[4] = {q.v0, q.v0, q.v1, q.v1};
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  for (int k : kOrder) vertices_.push_back({q.x[k], q.y[k], us[k], vs[k], q.r, q.g, q.b, q.a});
  batches_.back().count += 6;
}

void GlRenderer::Draw(const DrawCall& in) {
  if (in.kind == DrawCall::kImage && !in.image) return;  // draws nothing
  const Quad call = Record(in);
  if (!frame_started_) {
    frame_started_ = true;
    // After a swap the back buffer holds anything. A first clear covers the
    // area, so only the bars around it need black.
    if (needs_clear_) {
      if (call.texture == 0) {
        ClearBars();
      } else {
        ClearAll();
      }
    }
    needs_clear_ = false;
    matching_ = cache_on_ && cache_valid_ && SamePixels(call, cache_calls_[0]);
    match_count_ = 0;
  }
  if (recording_) {
    if (frame_calls_.size() < kMaxRecorded) {
      frame_calls_.push_back(call);
    } else {
      recording_ = false;
      frame_calls_.clear();
    }
  }
  if (matching_) {
    if (match_count_ < cache_calls_.size() && SamePixels(call, cache_calls_[match_count_])) {
      ++match_count_;  // drawn later, from the cache or one by one
      return;
    }
    ResolveMatch();
  }
  DrawNow(call);
  if (capturing_) {
    if (capture_count_ < cache_calls_.size() && SamePixels(call, cache_calls_[capture_count_])) {
      if (++capture_count_ == cache_calls_.size()) Capture();
    } else {
      DropCache();  // this frame left the planned prefix
    }
  }
}

void GlRenderer::DrawNow(const Quad& call) {
  if (call.texture != 0) {
    Push(call);
    return;
  }
  Flush();
  glEnable(GL_SCISSOR_TEST);
  glScissor(view_x, view_y, view_w, view_h);
  glClearColor(call.r / 255.0f, call.g / 255.0f, call.b / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::ResolveMatch() {
  matching_ = false;
  if (match_count_ == cache_calls_.size()) {
    // Those calls left exactly these pixels in the area; the bars are not
    // part of the copy. The texture's rows are turned over (see Capture).
    glBindFramebuffer(GL_READ_FRAMEBUFFER, cache_fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, view_h, view_w, 0, view_x, view_y, view_x + view_w, view_y + view_h, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ++frames_from_cache_;
  } else {
    for (std::size_t i = 0; i < match_count_; ++i) DrawNow(cache_calls_[i]);
  }
  match_count_ = 0;
}

bool GlRenderer::MakeCacheTarget() {
  if (cache_fbo_ != 0 && cache_w_ == view_w && cache_h_ == view_h) return true;
  if (cache_texture_ == 0) glGenTextures(1, &cache_texture_);
  glBindTexture(GL_TEXTURE_2D, cache_texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, kCacheFormat, view_w, view_h, 0, kCacheBytes, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  if (cache_fbo_ == 0) glGenFramebuffers(1, &cache_fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, cache_fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, cache_texture_, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    cache_on_ = false;  // no offscreen buffer here: every call is drawn
    return false;
  }
  cache_w_ = view_w;
  cache_h_ = view_h;
  return true;
}

void GlRenderer::Capture() {
  capturing_ = false;
  DrawQueued();
  if (!MakeCacheTarget()) {
    DropCache();
    return;
  }
  // The area's pixels as the plain path drew them, into a texture of the
  // area's size. Window buffers keep their top row first in memory, textures
  // their bottom row: turned over, the rows lie in the same order in both,
  // and so do they in the copies back.
#ifdef __EMSCRIPTEN__
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, cache_fbo_);
  glBlitFramebuffer(view_x, view_y, view_x + view_w, view_y + view_h, 0, view_h, view_w, 0, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
#else
  // A software driver copies from the window to a texture with a shader of
  // its own (the rows turn over and the window has no alpha): reading the
  // rows back and storing them turned over are plain memory copies, and no
  // shader is compiled for it. In strips, to hold little memory meanwhile.
  constexpr int kStripRows = 32;
  const std::size_t stride = static_cast<std::size_t>(view_w) * 4;
  std::vector<std::uint8_t> strip(stride * static_cast<std::size_t>(std::min(kStripRows, view_h)));
  glBindTexture(GL_TEXTURE_2D, cache_texture_);
  for (int row = 0; row < view_h; row += kStripRows) {
    const int rows = std::min(kStripRows, view_h - row);
    glReadPixels(view_x, view_y + row, view_w, rows, GL_BGRA, GL_UNSIGNED_BYTE, strip.data());
    for (int a = 0, b = rows - 1; a < b; ++a, --b) {
      std::swap_ranges(strip.begin() + static_cast<std::ptrdiff_t>(a * stride),
                       strip.begin() + static_cast<std::ptrdiff_t>((a + 1) * stride),
                       strip.begin() + static_cast<std::ptrdiff_t>(b * stride));
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, view_h - row - rows, view_w, rows, GL_BGRA, GL_UNSIGNED_BYTE, strip.data());
  }
#endif
  cache_valid_ = true;
}

void GlRenderer::DropCache() {
  cache_valid_ = false;
  capturing_ = false;
  capture_count_ = 0;
  std::vector<Quad>().swap(cache_calls_);
  matching_ = false;
  match_count_ = 0;
}

void GlRenderer::ForgetHistory() {
  std::vector<Quad>().swap(frame_calls_);
  std::vector<Quad>().swap(last_calls_);
  recording_ = false;  // until the next frame starts
  stable_len_ = 0;
  stable_frames_ = 0;
}

void GlRenderer::SetPrefixCache(bool on) {
  Flush();
  cache_on_ = on;
  DropCache();
  ForgetHistory();
}

void GlRenderer::EndFrame() {
  Flush();
  if (needs_clear_) ClearAll();  // nothing was drawn: a black frame
}

void GlRenderer::StartFrame() {
  needs_clear_ = true;
  frame_started_ = false;
  matching_ = false;
  match_count_ = 0;
  // Each frame counts its driver work afresh: the swap took the last one to
  // the screen (a software driver finishes all of it there).
  if (fence_) glDeleteSync(static_cast<GLsync>(fence_));
  fence_ = nullptr;
  unfenced_ = 0;
  if (capturing_) DropCache();  // the last frame ended inside the planned prefix
  if (!cache_on_) {
    frame_calls_.clear();
    recording_ = false;
    return;
  }
  // Only a frame that begins with a clear of the area can be continued
  // from a copy: nothing before the clear shows through it.
  std::size_t common = 0;
  if (recording_ && !frame_calls_.empty() && frame_calls_[0].texture == 0) {
    const std::size_t n = std::min(frame_calls_.size(), last_calls_.size());
    while (common < n && SamePixels(frame_calls_[common], last_calls_[common])) ++common;
  }
  if (common == stable_len_) {
    ++stable_frames_;
  } else {
    stable_len_ = common;
    stable_frames_ = 1;
  }
  if (stable_frames_ >= kStableFrames && common >= kMinCached) {
    bool same = cache_valid_ && cache_calls_.size() == common;
    for (std::size_t i = 0; same && i < common; ++i) same = SamePixels(cache_calls_[i], frame_calls_[i]);
    if (!same) {
      // The next frame draws the prefix as usual and keeps its pixels. A
      // list of its own size: an earlier, longer one is given back.
      DropCache();
      cache_calls_.assign(frame_calls_.begin(), frame_calls_.begin() + static_cast<std::ptrdiff_t>(common));
      capturing_ = true;
    }
  }
  if (recording_) {
    std::swap(last_calls_, frame_calls_);
    // After a frame of many calls, smaller frames give the room back (a
    // frame too big to remember keeps it, so that it isn't taken anew for
    // every such frame).
    if (frame_calls_.capacity() > kKeptCalls && frame_calls_.capacity() > 2 * last_calls_.size()) {
      std::vector<Quad>().swap(frame_calls_);
    }
  } else {
    last_calls_.clear();
  }
  frame_calls_.clear();
  recording_ = true;
}

void GlRenderer::ApplyBlend(int blend) {
  blend = NormalBlend(blend);
  if (blend == blend_applied_) return;
  blend_applied_ = blend;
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

void GlRenderer::Submit() {
  Flush();
  glFlush();
}

void GlRenderer::Flush() {
  if (matching_) ResolveMatch();
  DrawQueued();
}

void GlRenderer::DrawQueued() {
  if (vertices_.empty()) return;
  // Without a program nothing can be drawn; Failure() says why.
  if (!CheckProgram()) {
    vertices_.clear();
    batches_.clear();
    return;
  }
  glViewport(view_x, view_y, view_w, view_h);
  glUseProgram(program_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const std::size_t bytes = vertices_.size() * sizeof(Vertex);
  if (bytes > vbo_capacity_) {
    vbo_capacity_ = std::max(bytes, vbo_capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbo_capacity_), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan the old storage so the driver need not wait for the last frame.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbo_capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& batch : batches_) {
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    ApplyBlend(batch.blend);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    unfenced_ += kStateCost + batch.count / 6;
    if (unfenced_ >= kFenceWork) Throttle();
  }
  vertices_.clear();
  batches_.clear();
}

void GlRenderer::Throttle() {
#ifdef __EMSCRIPTEN__
  // WebGL cannot block on a fence (its longest wait is 0); the browser
  // paces the frames itself.
  unfenced_ = 0;
#else
  GLsync next = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();  // the driver starts on it now
  if (fence_) {
    GLsync last = static_cast<GLsync>(fence_);
    ++driver_waits_;
    while (glClientWaitSync(last, 0, 1000000000) == GL_TIMEOUT_EXPIRED) {
    }
    glDeleteSync(last);
  }
  fence_ = next;
  unfenced_ = 0;
#endif
}

std::size_t GlRenderer::held_bytes() const {
  return (frame_calls_.capacity() + last_calls_.capacity() + cache_calls_.capacity()) * sizeof(Quad) +
         vertices_.capacity() * sizeof(Vertex) + batches_.capacity() * sizeof(Batch);
}

void GlRenderer::ClearAll() {
  Flush();
  glViewport(0, 0, drawable_w_, drawable_h_);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GlRenderer::ClearBars() {
  const int right = view_x + view_w, top = view_y + view_h;
  // Left and right over the whole height, below and above the area between.
  const int bars[4][4] = {{0, 0, view_x, drawable_h_},
                          {right, 0, drawable_w_ - right, drawable_h_},
                          {view_x, 0, view_w, view_y},
                          {view_x, top, view_w, drawable_h_ - top}};
  bool any = false;
  for (const auto& bar : bars) {
    if (bar[2] <= 0 || bar[3] <= 0) continue;
    if (!any) {
      Flush();
      glEnable(GL_SCISSOR_TEST);
      glClearColor(0, 0, 0, 1);
      any = true;
    }
    glScissor(bar[0], bar[1], bar[2], bar[3]);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (any) glDisable(GL_SCISSOR_TEST);
}

std::vector<std::uint8_t> GlRenderer::ReadPixels(int& w, int& h) {
  Flush();
  if (needs_clear_ && !frame_started_) {
    ClearAll();  // nothing drawn since the swap
    needs_clear_ = false;
  }
  w = drawable_w_;
  h = drawable_h_;
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * h * 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // OpenGL reads bottom row first.
  std::vector<std::uint8_t> out(rows.size());
  const std::size_t stride = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    std::copy_n(rows.data() + (h - 1 - y) * stride, stride, out.data() + y * stride);
  }
  return out;
}

}  // namespace zk
