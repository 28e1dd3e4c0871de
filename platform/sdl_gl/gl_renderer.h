// All OpenGL of the game: one shader, one vertex buffer, quads batched per
// frame and drawn in as few calls as texture and blend changes allow, into an
// 800 x 600 area scaled uniformly and centred in the window.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend.h"

namespace zk {

class GlRenderer {
 public:
  // Needs a current OpenGL 3.3 core context. False (with a reason) if the
  // context cannot run the renderer.
  bool Init(int area_w, int area_h, std::string& error);
  void Shutdown();

  // The window's drawable size in pixels; recomputes the letterbox.
  void SetDrawableSize(int w, int h);
  void Draw(const DrawCall& call);
  // Draws everything queued; call before swapping or reading back.
  void Flush();
  void ReleaseTexture(std::uint32_t texture);
  // Clears the whole drawable to black (bars and area alike).
  void ClearAll();
  // The drawable's pixels, RGBA, top row first (after Flush).
  std::vector<std::uint8_t> ReadPixels(int& w, int& h);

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
  std::uint32_t TextureFor(const TImage& image);
  void ApplyBlend(int blend);
  void Push(const DrawCall& call, std::uint32_t texture);

  int area_w_ = 800, area_h_ = 600;
  int drawable_w_ = 800, drawable_h_ = 600;
  std::uint32_t program_ = 0, vao_ = 0, vbo_ = 0, white_ = 0;
  int u_area_ = -1;
  std::size_t vbo_capacity_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
};

}  // namespace zk
