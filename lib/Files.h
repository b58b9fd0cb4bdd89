// File helpers on Windows-1251 names (converted to the file system's UTF-8 at the call).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mirtcore {

// Receives a Windows-1251 failure text for the user; the host decides how to show it.
using ErrorReporter = void (*)(const std::string &message);
void SetErrorReporter(ErrorReporter reporter);
void ReportError(const std::string &message);

bool Exist(std::string_view fileName);
// 0 on success, else the DOS code of the failure; a failed copy keeps the old target.
int32_t CopyFile(std::string_view src, std::string_view dst);
void Remove(std::string_view fileName);
void Ren(std::string_view oldName, std::string_view newName);
// Copies, then removes the source only when the copy succeeded.
int32_t MoveFile(std::string_view src, std::string_view dst);

} // namespace mirtcore
