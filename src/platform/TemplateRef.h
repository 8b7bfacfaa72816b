#pragma once
// A field that names an object template of the content, such as "Car0" or "GUI/RoomGUI".
// Scene loading checks that the template exists.

#include <string>

namespace chicane {

struct TemplateRef {
  std::string name;
  [[nodiscard]] bool empty() const { return name.empty(); }
  friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

}  // namespace chicane
