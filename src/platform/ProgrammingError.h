#pragma once
// A fault in the program itself, not in its data: the message goes to the standard error
// stream and the program stops, in every build, so that the fault is fixed instead of
// skipped. Bad data from files, stores or peers is never one of these.

#include <string>
#include <string_view>
#include <typeinfo>

namespace chicane {

[[noreturn]] void ProgrammingError(std::string_view message);

// The readable name of a C++ type, for such messages.
[[nodiscard]] std::string TypeName(const std::type_info& type);

}  // namespace chicane
