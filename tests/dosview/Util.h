// Helpers of the viewer's tests: DOS-code-page bytes from UTF-8 cases, temp directories.
#pragma once

#include "Mik.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

inline std::string M(const char *utf8)
{
    return pageview::Mik(utf8);
}

inline std::string ReadBytes(const std::filesystem::path &p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const std::filesystem::path &p, const std::string &bytes)
{
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

inline std::string Fixture(const char *name)
{
    return std::string(MIRT_FIXTURES_DIR) + "/dosview/" + name;
}

// A fresh directory that is removed with the object.
struct TempDir {
    std::filesystem::path path;
    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "pageview-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string operator/(const char *name) const { return (path / name).string(); }
};
