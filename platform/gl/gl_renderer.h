// All OpenGL of the game: one shader, one vertex buffer, quads batched per
// frame and drawn in as few calls as texture and blend changes allow, into an
// 800 x 600 area scaled uniformly and centred in the window.
//
// Frame-prefix cache: most frames begin with the same calls as the frames
// before them (the background, and in the menu nearly everything). Once a
// prefix that starts with a clear has stayed the same for a few frames, the
// next frame that draws it copies the area's pixels into an offscreen texture
// right after the prefix's last call; a later frame whose calls begin with
// exactly that prefix copies those pixels back in one blit and draws only the
// rest. The texture keeps the rows in the window's order and, on the desktop,
// the bytes in the window's BGRA order, so that a software driver copies
// memory instead of running a shader per pixel. Calls are compared by every
// value that decides their pixels, so the picture is the same as drawing them
// all (the window tests compare both paths).
//
// Fewer pixels: a frame that starts with a clear of the area clears only the
// black bars around it, and alpha blending is switched off for calls that
// cannot show what lies below (an opaque picture or rectangle at full alpha).
//
// Memory grows with what a frame draws, not beyond: calls are remembered as
// compact records, vertices go to the driver in chunks of a bounded size, and
// a frame with many texture or blend changes waits now and then for the
// driver to finish what it was given, because a software driver keeps a
// record of its whole state (about 35 KB) for every change it has not yet
// rasterised.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace zk {

class GlRenderer {
 public:
  // Needs a current OpenGL 3.3 core context (or WebGL2). False (with a
  // reason) if the context cannot run the renderer. With wait_for_program
  // false the shaders' outcome is not waited for here but at the first draw
  // (pictures can load meanwhile): a failure then draws nothing and shows
  // in Failure().
  bool Init(int area_w, int area_h, std::string& error, bool wait_for_program = true);
  // Why nothing can be drawn, or "".
  const std::string& Failure() const { return failure_; }
  void Shutdown();

  // The window's drawable size in pixels; recomputes the letterbox.
  void SetDrawableSize(int w, int h);
  void Draw(const DrawCall& call);
  // Draws everything queued; call before reading back.
  void Flush();
  // Draws everything queued and hands it to the driver to work on while the
  // game waits for the next tick (a software renderer rasterises on its own
  // threads), so that the swap after the wait has little left to do.
  void Submit();
  // Call right before and right after swapping the buffers: the frame ends
  // (everything drawn; black when nothing was), and the next one starts on a
  // back buffer whose content is undefined, cleared only where the next
  // frame's own clear won't cover it.
  void EndFrame();
  void StartFrame();
  void ReleaseTexture(std::uint32_t texture);
  // Clears the whole drawable to black (bars and area alike).
  void ClearAll();
  // The drawable's pixels, RGBA, top row first (after Flush).
  std::vector<std::uint8_t> ReadPixels(int& w, int& h);

  // For tests: false draws every call of every frame (the plain path), true
  // (the default) uses the frame-prefix cache.
  void SetPrefixCache(bool on);
  // For tests: how many calls the cache holds (0: none), how many frames so
  // far were drawn from it, and how many calls were drawn without blending
  // because nothing below could show.
  std::size_t cached_calls() const { return cache_valid_ ? cache_calls_.size() : 0; }
  long frames_from_cache() const { return frames_from_cache_; }
  long unblended_calls() const { return unblended_calls_; }
  // For tests: the bytes the renderer holds for remembered calls and queued
  // vertices, and how often a frame waited for the driver to catch up.
  std::size_t held_bytes() const;
  long driver_waits() const { return driver_waits_; }

  // The letterboxed area inside the drawable, in drawable pixels.
  int view_x = 0, view_y = 0, view_w = 0, view_h = 0;

 private:
  struct Vertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
  };
  struct Batch {
    std::uint32_t texture;
    int blend;
    int first;
    int count;
  };
  // A draw call as the renderer keeps it: only the values that decide its
  // pixels (60 bytes; the DrawCall it comes from has 128).
  struct Quad {
    float x[4], y[4];       // corners in drawing-area pixels, DrawCall's order
    float u0, v0, u1, v1;   // the frame in the texture, 0-1 (0 for rectangles)
    std::uint32_t texture;  // 0: a clear of the area to (r, g, b)
    std::uint8_t r, g, b, a;
    std::uint8_t blend;     // one of the four modes ApplyBlend knows
  };
  static bool SamePixels(const Quad& a, const Quad& b);
  Quad Record(const DrawCall& call);
  std::uint32_t TextureFor(const TImage& image);
  void ApplyBlend(int blend);
  void Push(const Quad& quad);
  void DrawNow(const Quad& quad);
  // Uploads and draws the queued vertices (Flush also ends a cache match).
  void DrawQueued();
  // Waits for the shaders' compile and link (once): false if the program
  // cannot be used, with the reason in failure_. Makes it current.
  bool CheckProgram();
  // Hands the driver what it was given and waits until it has finished
  // what it was given at the previous call.
  void Throttle();
  // Ends a run of calls that matched the cache: blits the cache when the
  // whole prefix matched, else draws the matched calls one by one.
  void ResolveMatch();
  // Copies the area from the back buffer into the cache texture (made or
  // resized first), rows turned over, once the planned prefix is drawn.
  void Capture();
  bool MakeCacheTarget();
  void DropCache();
  // Clears the bars around the area to black (the area is left alone).
  void ClearBars();
  void ForgetHistory();

  int area_w_ = 800, area_h_ = 600;
  int drawable_w_ = 800, drawable_h_ = 600;
  std::uint32_t program_ = 0, vao_ = 0, vbo_ = 0, white_ = 0;
  std::uint32_t shaders_[2] = {0, 0};  // until the program is checked
  bool program_checked_ = false;
  std::string failure_;
  int u_area_ = -1;
  std::size_t vbo_capacity_ = 0;
  std::vector<Vertex> vertices_;  // at most one chunk
  std::vector<Batch> batches_;
  int blend_applied_ = -1;  // blend state last set in GL (-1: unknown)
  // Driver work handed over since the last fence, in quads (a change of
  // texture or blend counts as many quads); the fence is a GLsync.
  long unfenced_ = 0;
  void* fence_ = nullptr;
  long driver_waits_ = 0;

  // Frame bookkeeping.
  bool frame_started_ = false;  // a call was drawn since StartFrame
  bool needs_clear_ = true;     // the back buffer's content is undefined
  bool recording_ = true;       // frame_calls_ holds every call of this frame
  std::vector<Quad> frame_calls_;  // this frame's calls so far
  std::vector<Quad> last_calls_;   // the previous frame's calls
  std::size_t stable_len_ = 0;   // common prefix of the last frames
  int stable_frames_ = 0;        // how many frame pairs had that prefix

  // The textures whose every texel has alpha 255 (a few: the white texel
  // and the opaque pictures).
  std::vector<std::uint32_t> opaque_;
  long unblended_calls_ = 0;

  // The cache. While capturing_, cache_calls_ holds the planned prefix and
  // capture_count_ how many of its calls this frame has drawn so far.
  bool cache_on_ = true;
  bool cache_valid_ = false;
  bool capturing_ = false;
  std::size_t capture_count_ = 0;
  std::vector<Quad> cache_calls_;
  std::uint32_t cache_fbo_ = 0, cache_texture_ = 0;
  int cache_w_ = 0, cache_h_ = 0;
  bool matching_ = false;      // this frame's calls so far equal the cache's
  std::size_t match_count_ = 0;
  long frames_from_cache_ = 0;
};

}  // namespace zk
