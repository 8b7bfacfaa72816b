/*
 * Formats into a fixed buffer; snprintf would cut text beyond 47 characters.
 */
#include "combat/Decimals.h"

#include <cstdio>

namespace chicane {

std::string Decimals(float value, int places) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", places, static_cast<double>(value));
  return text;
}

}  // namespace chicane
