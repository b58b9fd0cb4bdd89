#include "Files.h"
#include "W.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace mirtcore;

namespace {
std::vector<std::string> gReported;
void Collect(const std::string &m)
{
    gReported.push_back(m);
}

class FilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("mirtlib-" + std::to_string(::getpid()) + "-" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        gReported.clear();
        SetErrorReporter(&Collect);
    }
    void TearDown() override
    {
        SetErrorReporter(nullptr);
        fs::remove_all(dir);
    }
    // Windows-1251 name of a file in the test directory.
    std::string Name(const char *utf8) const { return W((dir.string() + "/" + utf8).c_str()); }
    void Write(const char *utf8, const std::string &content) const
    {
        std::ofstream(dir / utf8, std::ios::binary) << content;
    }
    std::string Read(const char *utf8) const
    {
        std::ifstream in(dir / utf8, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir;
};
} // namespace

TEST_F(FilesTest, ExistSeesFilesWithCyrillicNamesButNotDirectories)
{
    Write("сметки.txt", "x");
    EXPECT_TRUE(Exist(Name("сметки.txt")));
    EXPECT_FALSE(Exist(Name("няма.txt")));
    EXPECT_FALSE(Exist(W(dir.string().c_str())));
    EXPECT_FALSE(Exist(""));
}

TEST_F(FilesTest, CopyFileCopiesAcrossBlockBoundaries)
{
    std::string content;
    for (int i = 0; i < 5000; ++i)
        content += static_cast<char>(i % 251);
    Write("a.bin", content);
    Write("b.bin", "old and longer than nothing");
    EXPECT_EQ(CopyFile(Name("a.bin"), Name("b.bin")), 0);
    EXPECT_EQ(Read("b.bin"), content);
    Write("empty", "");
    EXPECT_EQ(CopyFile(Name("empty"), Name("empty2")), 0);
    EXPECT_EQ(Read("empty2"), "");
}

TEST_F(FilesTest, CopyFileReportsFailuresToItsCaller)
{
    EXPECT_EQ(CopyFile(Name("missing"), Name("b")), 2);
    EXPECT_FALSE(Exist(Name("b")));
    Write("a", "data");
    EXPECT_EQ(CopyFile(Name("a"), Name("no/such/dir/b")), 2);
}

TEST_F(FilesTest, CopyFileToAFullDeviceFailsAndKeepsTheDevice)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP();
    Write("a", std::string(10000, 'x'));
    EXPECT_EQ(CopyFile(Name("a"), "/dev/full"), 101);
    EXPECT_TRUE(fs::exists("/dev/full"));
}

TEST_F(FilesTest, FailedCopyKeepsTheOldTarget)
{
    Write("b", "old");
    EXPECT_EQ(CopyFile(Name("missing"), Name("b")), 2);
    EXPECT_EQ(Read("b"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, RemoveAndRen)
{
    Write("a", "1");
    Remove(Name("a"));
    EXPECT_FALSE(Exist(Name("a")));
    Remove(Name("a")); // missing: nothing to do, nothing reported
    Write("b", "2");
    Write("c", "3");
    Ren(Name("b"), Name("c")); // target exists: left alone
    EXPECT_EQ(Read("c"), "3");
    Ren(Name("b"), Name("d"));
    EXPECT_EQ(Read("d"), "2");
    EXPECT_FALSE(Exist(Name("b")));
    EXPECT_TRUE(gReported.empty());
}

TEST_F(FilesTest, RemoveFailureIsReportedWithItsText)
{
    // A file that even root cannot unlink.
    const std::string name = "/proc/version";
    Remove(name);
    ASSERT_EQ(gReported.size(), 1u);
    EXPECT_EQ(gReported[0], W("Грешка: Забранен достъп до файла\rпри изтриване на файл: ") + name);
}

TEST_F(FilesTest, RenFailureIsReportedWithItsText)
{
    Write("a", "1");
    Ren(Name("a"), Name("missing-dir/b"));
    ASSERT_EQ(gReported.size(), 1u);
    EXPECT_EQ(gReported[0], W("Грешка: Ненамерен файл\rпри преименуване на файл: ") + Name("a") +
                                W(" на: ") + Name("missing-dir/b"));
}

TEST_F(FilesTest, MoveFileKeepsTheSourceWhenTheCopyFails)
{
    Write("a", "keep");
    EXPECT_NE(MoveFile(Name("a"), Name("missing-dir/b")), 0);
    EXPECT_EQ(Read("a"), "keep");
    EXPECT_EQ(MoveFile(Name("a"), Name("b")), 0);
    EXPECT_FALSE(Exist(Name("a")));
    EXPECT_EQ(Read("b"), "keep");
}
