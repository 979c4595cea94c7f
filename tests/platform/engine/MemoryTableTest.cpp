// Memory tables: the same statements, with one copy per thread where declared so.
#include "EngineFixture.h"

#include <thread>

namespace kvt::enginetest {
namespace {

FileDecl memoryDecl(bool perThread)
{
    return FileDecl{"m_People", "MPER", Driver::Memory, perThread, &PersonRecord::layout(), {}, nullptr,
                    perThread ? "m_PeoplePerThread" : "m_PeopleShared", true};
}

// Opens the memory table on the calling thread, adds the given people and answers how many
// records that thread's copy then holds.
std::int64_t addOnThisThread(const FileDecl& decl, std::vector<int> nos)
{
    PersonRecord rec;
    DataFile file(decl, rec);
    if (file.open() != 0) return -1;
    for (int no : nos) {
        file.clear();
        rec.NO = no;
        if (file.add() != 0) return -1;
    }
    return file.records();
}

TEST(MemoryTable, PerThreadTablesAreOneCopyPerThread)
{
    FileDecl decl = memoryDecl(true);
    EXPECT_EQ(addOnThisThread(decl, {1, 2, 3}), 3);
    std::int64_t other = -1;
    std::thread([&] { other = addOnThisThread(decl, {1}); }).join();
    EXPECT_EQ(other, 1) << "a new thread starts with an empty copy, and the same key value is no duplicate there";
    EXPECT_EQ(addOnThisThread(decl, {}), 3) << "this thread's copy kept its records while closed";
}

TEST(MemoryTable, SharedTablesAreOneCopyForAllThreads)
{
    FileDecl decl = memoryDecl(false);
    PersonRecord rec;
    DataFile file(decl, rec);
    ASSERT_EQ(file.open(), 0);
    ASSERT_EQ(file.empty(), 0);
    EXPECT_EQ(addOnThisThread(decl, {1, 2}), 2);
    std::int64_t other = -1;
    std::thread([&] { other = addOnThisThread(decl, {3}); }).join();
    EXPECT_EQ(other, 3);
    ASSERT_EQ(file.setStart(key("BY_NO")), 0);
    std::vector<int> nos;
    while (file.next() == 0) nos.push_back(rec.NO);
    EXPECT_EQ(nos, (std::vector<int>{1, 2, 3}));
    rec.NO = 2;
    EXPECT_EQ(file.add(), kCreatesDuplicateKey);
}

} // namespace
} // namespace kvt::enginetest
