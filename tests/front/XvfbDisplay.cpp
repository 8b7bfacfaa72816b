/*
 * Runs an Xvfb server as a child process and acts on it as an X client. The constructor forks the
 * server, learns its display number through a pipe, exports that as DISPLAY and opens the one
 * connection that input and capture share; the destructor closes the connection and then ends the
 * server. Input goes through XTest with a sync after it, so it has reached the server when the
 * call returns. Capture copies the root window into packed RGB bytes, which At reads and Save
 * writes as a PNG.
 */
#include "XvfbDisplay.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace chicane::test {

Screenshot::Pixel Screenshot::At(int x, int y) const {
  // Three bytes a pixel and no padding between rows: in a shot 640 wide, pixel (2, 1) starts at
  // (640 + 2) * 3 = 1926. The point must lie inside the shot.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

void Screenshot::Save(const std::filesystem::path& file) const {
  FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here with a nonzero value, which skips the writing and
  // goes on to the cleanup.
  if (!setjmp(png_jmpbuf(png))) {
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, &rgb[static_cast<std::size_t>(y * width) * 3]);
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(out);
}

std::string XvfbDisplay::Program() {
  const char* path = std::getenv("PATH");
  // Directories are tried in PATH order and the first executable Xvfb wins; with no PATH at all
  // only /usr/bin is searched.
  std::stringstream dirs(path ? path : "/usr/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(dir) / "Xvfb";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

XvfbDisplay::XvfbDisplay(int width, int height) {
  const std::string program = Program();
  if (program.empty()) throw std::runtime_error("Xvfb is not installed");
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) throw std::runtime_error("no pipe for Xvfb");
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const std::string fd = std::to_string(pipeFds[1]);
  pid_ = ::fork();
  // The child inherits the pipe's write end across the exec. The exec returns only on failure;
  // _exit then closes that end without running the exit handlers copied from the parent.
  if (pid_ == 0) {
    ::close(pipeFds[0]);
    ::execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
            "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  // Xvfb writes its display number once it accepts clients.
  std::string number;
  pollfd p{pipeFds[0], POLLIN, 0};
  // The 20 s limit holds for each byte, not for the whole number. End of file, which comes when
  // the child dies because the parent has closed its own write end, also ends the loop.
  while (::poll(&p, 1, 20000) > 0) {
    char c = 0;
    if (::read(pipeFds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  ::close(pipeFds[0]);
  if (number.empty()) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    throw std::runtime_error("Xvfb did not start");
  }
  name_ = ":" + number;
  ::setenv("DISPLAY", name_.c_str(), 1);
  display_ = XOpenDisplay(name_.c_str());
  if (!display_) throw std::runtime_error("cannot connect to Xvfb at " + name_);
}

XvfbDisplay::~XvfbDisplay() {
  // The connection goes first: Xlib's default handler ends the whole process when it finds its
  // server gone.
  if (display_) XCloseDisplay(display_);
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

void XvfbDisplay::Key(unsigned long keysym, bool down) {
  // XTest takes keycodes, so the symbol is looked up in the server's current keyboard mapping.
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), down ? True : False, CurrentTime);
  XSync(display_, False);
}

void XvfbDisplay::MoveTo(int x, int y) {
  // Screen -1 means the one the pointer is on; x and y are absolute positions there.
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XSync(display_, False);
}

void XvfbDisplay::Button(bool down, unsigned button) {
  XTestFakeButtonEvent(display_, button, down ? True : False, CurrentTime);
  XSync(display_, False);
}

Screenshot XvfbDisplay::Capture() {
  XSync(display_, False);
  const Window root = DefaultRootWindow(display_);
  XWindowAttributes attributes;
  XGetWindowAttributes(display_, root, &attributes);
  XImage* image = XGetImage(display_, root, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  Screenshot shot;
  // Without an image the shot stays 0 by 0, and Inside is false for every point.
  if (!image) return shot;
  shot.width = attributes.width;
  shot.height = attributes.height;
  shot.rgb.resize(static_cast<std::size_t>(shot.width * shot.height) * 3);
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const std::size_t i = static_cast<std::size_t>(y * shot.width + x) * 3;
      // The shifts fit masks of 0xff0000, 0xff00 and 0xff: pixel 0x336699 gives 0x33, 0x66 and
      // 0x99.
      shot.rgb[i] = static_cast<std::uint8_t>((pixel & image->red_mask) >> 16);
      shot.rgb[i + 1] = static_cast<std::uint8_t>((pixel & image->green_mask) >> 8);
      shot.rgb[i + 2] = static_cast<std::uint8_t>(pixel & image->blue_mask);
    }
  }
  XDestroyImage(image);
  return shot;
}

}  // namespace chicane::test
