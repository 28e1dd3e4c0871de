// zk-screenshot: saves the contents of an X window as a PNG, for the
// end-to-end tests and the README's pictures. Finds the window by its title
// (default "Zugkraft"), or takes the whole screen with --root; --client takes
// the window's client area (its largest child: Wine draws a frame around it).
//   zk-screenshot OUT.png [TITLE | --root | --client [TITLE]]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/png_file.h"

namespace {

// Depth-first search for a window whose name is title.
Window FindWindow(Display* display, Window at, const char* title) {
  char* name = nullptr;
  if (XFetchName(display, at, &name) && name) {
    const bool match = std::strcmp(name, title) == 0;
    XFree(name);
    if (match) return at;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, at, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) found = FindWindow(display, children[i], title);
  if (children) XFree(children);
  return found;
}

// The largest child of a window: the client area of a window whose frame
// its program draws itself (Wine without a window manager); the window
// itself when it has no child.
Window LargestChild(Display* display, Window window) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return window;
  Window best = window;
  long best_area = 0;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
    const long area = static_cast<long>(a.width) * a.height;
    if (area > best_area) best = children[i], best_area = area;
  }
  if (children) XFree(children);
  return best;
}

int Shift(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

int main(int argc, char** argv) {
  // --client: the window's client area without the frame that Wine draws.
  const bool client = argc >= 3 && std::strcmp(argv[2], "--client") == 0;
  if (argc < 2 || argc > 3 + (client ? 1 : 0)) {
    std::fprintf(stderr, "usage: zk-screenshot OUT.png [TITLE | --root | --client [TITLE]]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "zk-screenshot: cannot open the display\n");
    return 1;
  }
  const char* title = client ? (argc == 4 ? argv[3] : "Zugkraft") : argc == 3 ? argv[2] : "Zugkraft";
  Window window = DefaultRootWindow(display);
  if (std::strcmp(title, "--root") != 0) window = FindWindow(display, window, title);
  if (!window) {
    std::fprintf(stderr, "zk-screenshot: no window titled \"%s\"\n", title);
    XCloseDisplay(display);
    return 1;
  }
  if (client) window = LargestChild(display, window);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, window, &attributes);
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) {
    std::fprintf(stderr, "zk-screenshot: cannot read the window\n");
    XCloseDisplay(display);
    return 1;
  }
  const int w = attributes.width, h = attributes.height;
  const int rs = Shift(image->red_mask), gs = Shift(image->green_mask), bs = Shift(image->blue_mask);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
      out[0] = static_cast<std::uint8_t>((p & image->red_mask) >> rs);
      out[1] = static_cast<std::uint8_t>((p & image->green_mask) >> gs);
      out[2] = static_cast<std::uint8_t>((p & image->blue_mask) >> bs);
      out[3] = 255;
    }
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  if (!zk::SavePng(argv[1], w, h, rgba)) {
    std::fprintf(stderr, "zk-screenshot: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
