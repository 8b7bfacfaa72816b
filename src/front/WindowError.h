#pragma once
// The window, its OpenGL context or its font could not be had: no display, no driver, no
// font file. The message says which.

#include <stdexcept>

namespace chicane::front {

class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace chicane::front
