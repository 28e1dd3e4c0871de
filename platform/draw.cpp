// The draw state (colour, alpha, blend, scale, rotation, clear colour) and the
// matrix that places pictures and rectangles. Turns each draw into a DrawCall
// with its four corners and hands it to the current backend.
#include <algorithm>
#include <cmath>

#include "platform/backend.h"

namespace zk {
namespace {

struct DrawState {
  int r = 255, g = 255, b = 255;
  float alpha = 1;
  int blend = kBlendSolid;
  float sx = 1, sy = 1;
  float rotation = 0;
  int cls_r = 0, cls_g = 0, cls_b = 0;
  // Matrix (ix, iy, jx, jy) = (cos r * sx, -sin r * sy, sin r * sx, cos r * sy).
  double ix = 1, iy = 0, jx = 0, jy = 1;
};

// The single draw state read by every setter, getter and draw call below; it stays in force across
// draws until changed or reset.
DrawState g_draw;

// Recomputes the matrix from rotation (degrees) and scale, so it must run after each change to
// either. Example: rotation 90, scale 1 gives ix=0, iy=-1, jx=1, jy=0, so the local point (1, 0)
// lands at (x, y+1).
void UpdateMatrix() {
  const double rad = static_cast<double>(g_draw.rotation) * M_PI / 180.0;
  const double c = std::cos(rad), s = std::sin(rad);
  g_draw.ix = c * g_draw.sx;
  g_draw.iy = -s * g_draw.sy;
  g_draw.jx = s * g_draw.sx;
  g_draw.jy = c * g_draw.sy;
}

// Copies the state at the moment of the call, so later setter calls do not change a call the
// backend already holds; corners are filled in afterwards.
DrawCall StartCall(DrawCall::Kind kind, float x, float y) {
  DrawCall call;
  call.kind = kind;
  call.x = x;
  call.y = y;
  call.r = g_draw.r;
  call.g = g_draw.g;
  call.b = g_draw.b;
  call.alpha = g_draw.alpha;
  call.sx = g_draw.sx;
  call.sy = g_draw.sy;
  call.rotation = g_draw.rotation;
  call.blend = g_draw.blend;
  return call;
}

// Places the local points (lx[k], ly[k]) through the matrix at (x, y).
void PlaceCorners(DrawCall& call, const double lx[4], const double ly[4]) {
  for (int k = 0; k < 4; ++k) {
    call.cx[k] = static_cast<float>(call.x + g_draw.ix * lx[k] + g_draw.iy * ly[k]);
    call.cy[k] = static_cast<float>(call.y + g_draw.jx * lx[k] + g_draw.jy * ly[k]);
  }
}

}  // namespace

// The default matrix is the identity that matches scale 1 and rotation 0, so no UpdateMatrix call
// is needed.
void ResetDrawState() { g_draw = DrawState{}; }

void OpenGraphics(int width, int height) {
  if (Backend* backend = CurrentBackend()) backend->OpenGraphics(width, height);
}

void SetClsColor(int r, int g, int b) {
  g_draw.cls_r = std::clamp(r, 0, 255);
  g_draw.cls_g = std::clamp(g, 0, 255);
  g_draw.cls_b = std::clamp(b, 0, 255);
}

// A clear carries only the clear colour; colour, alpha, blend and transform are left at DrawCall
// defaults.
void Cls() {
  Backend* backend = CurrentBackend();
  if (!backend) return;
  DrawCall call;
  call.kind = DrawCall::kCls;
  call.r = g_draw.cls_r;
  call.g = g_draw.cls_g;
  call.b = g_draw.cls_b;
  backend->Draw(call);
}

void SetBlend(int mode) { g_draw.blend = mode; }

void SetColor(int r, int g, int b) {
  g_draw.r = std::clamp(r, 0, 255);
  g_draw.g = std::clamp(g, 0, 255);
  g_draw.b = std::clamp(b, 0, 255);
}

void SetAlpha(float a) { g_draw.alpha = std::clamp(a, 0.0f, 1.0f); }

// Scales are not clamped: zero collapses the quad, a negative one mirrors it.
void SetDrawScale(float sx, float sy) {
  g_draw.sx = sx;
  g_draw.sy = sy;
  UpdateMatrix();
}

void SetDrawRotation(float degrees) {
  g_draw.rotation = degrees;
  UpdateMatrix();
}

Rgb GetColor() { return {g_draw.r, g_draw.g, g_draw.b}; }
float GetAlpha() { return g_draw.alpha; }
float GetScaleX() { return g_draw.sx; }
float GetScaleY() { return g_draw.sy; }
float GetRotation() { return g_draw.rotation; }

void DrawImageAt(const Image& image, float x, float y, int frame) {
  Backend* backend = CurrentBackend();
  // A missing backend or image, or a frame outside 0 to frames()-1, draws nothing.
  if (!backend || !image || frame < 0 || frame >= image->frames()) return;
  DrawCall call = StartCall(DrawCall::kImage, x, y);
  call.image = image.get();
  call.frame = frame;
  call.w = static_cast<float>(image->width());
  call.h = static_cast<float>(image->height());
  call.hx = image->handle_x();
  call.hy = image->handle_y();
  // Corners lie around the handle, so the handle lands on (x, y): width 32 with handle 16 spans
  // -16 to 16.
  const double left = -call.hx, right = call.w - call.hx;
  const double top = -call.hy, bottom = call.h - call.hy;
  const double lx[4] = {left, right, right, left};
  const double ly[4] = {top, top, bottom, bottom};
  PlaceCorners(call, lx, ly);
  int fx = 0, fy = 0;
  image->FrameOrigin(frame, fx, fy);
  const float sw = static_cast<float>(image->sheet_width());
  const float sh = static_cast<float>(image->sheet_height());
  // Frame rectangle as fractions of the sheet: origin 32, width 32, sheet 128 gives u0=0.25,
  // u1=0.5.
  call.u0 = fx / sw;
  call.v0 = fy / sh;
  call.u1 = (fx + image->width()) / sw;
  call.v1 = (fy + image->height()) / sh;
  backend->Draw(call);
}

void DrawRect(float x, float y, float w, float h) {
  Backend* backend = CurrentBackend();
  if (!backend) return;
  DrawCall call = StartCall(DrawCall::kRect, x, y);
  call.w = w;
  call.h = h;
  // The rectangle starts at (x, y) and turns about that top-left corner.
  const double lx[4] = {0, w, w, 0};
  const double ly[4] = {0, 0, h, h};
  PlaceCorners(call, lx, ly);
  backend->Draw(call);
}

// The sync argument is ignored.
void Flip(int /*sync*/) {
  if (Backend* backend = CurrentBackend()) backend->Flip();
}

}  // namespace zk
