// Bulgarian texts of DOS and run-time error codes, and the mapping of the host's errno to them.
#pragma once

#include <cstdint>
#include <string>

namespace mirtcore {

// Windows-1251 text of a DOS or run-time error code.
std::string DosMessage(int32_t code);
// The DOS code that stands for an errno value (ENOENT 2, EACCES 5, EROFS 19, ENOSPC 101...).
int32_t DosCodeOfErrno(int err);

} // namespace mirtcore
