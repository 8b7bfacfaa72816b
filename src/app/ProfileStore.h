#pragma once
// The player's profile store for the commands that play: the data folder is made on first
// use, and a damaged row the store skips is reported on standard error after `program`.
// Throws StoreError with a message naming the folder when it cannot be used.

#include <memory>
#include <string>

#include "platform/Preferences.h"

namespace chicane::app {

[[nodiscard]] std::unique_ptr<Preferences> OpenProfile(const std::string& dataOption, const std::string& program);

}  // namespace chicane::app
