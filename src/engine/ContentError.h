#pragma once
// A scene or template file that cannot be used: its message names the file and, where it
// applies, the object and the field.

#include <stdexcept>
#include <string>

namespace chicane {

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace chicane
