/*
 * Tests the records an update keeps on disk: the list of resources, the download journal and the
 * version file. Most tests load text or bytes, then check the parsed entries or the exact bytes
 * written back. Where the manager takes part, it is the shared instance, working in the folders
 * that the fixture sets up.
 */
#include <fmt/format.h>

#include "update/update_fixture.h"

namespace {

using namespace std::string_literals;
using AutoUpdate::AutoUpdateMgr;
using testing::ElementsAre;
using testing::Field;
using Item = AutoUpdateCfgItem;

class UpdateFiles : public testing::Test {
protected:
    LogCapture log;
    GameFolders folders;
    const TempFolder& disk = folders.persistent;
    ResListFile list;
    AutoUpdateCfgFile journal;
};

TEST_F(UpdateFiles, ListForgivesMalformedLinesAndIsWrittenInOneForm) {
    // Spaces around keys and values are dropped, a size that is no number becomes 0, and the flag
    // is read in any case: "c=2222;x;True" is written back as "c=2222;0;True". Lines without a key
    // or an MD5 are left out, and of two lines for one key the first stays.
    EXPECT_TRUE(
        list.Load(" a = 0f3c;1024;true\r\nb=1111\nc=2222;x;True\n\nd=3333;12;TRUE;more=rest\n"
                  "=0f3c;1;true\ne=\nf\na=9999;1;false\ng=;5\nh= \t;7;true"));
    EXPECT_TRUE(log.Has("【ResListFile Load】File a is exists!"));
    list.SaveToFile(disk / "list");
    EXPECT_EQ(disk.Read("list"), "a=0f3c;1024;True\r\nb=1111;0;False\r\nc=2222;0;True\r\nd=3333;12;True\r\n");
    // The second form is a fresh journal in text: the MD5 as the name, no bytes read, not done.
    list.SaveToUpdateTxt(disk / "text");
    EXPECT_EQ(disk.Read("text"), "0f3c=0;false\r\n1111=0;false\r\n2222=0;false\r\n3333=0;false\r\n");
}

TEST_F(UpdateFiles, NamesThatLeadElsewhereAreLeftOut) {
    // The suffix s matters for the last name: a plain literal would end at the zero byte and leave
    // the harmless name "a".
    for (const std::string& name : {"../x"s, "/etc/x"s, "a/b"s, "a\\b"s, "."s, ".."s, "a\0b"s}) {
        SCOPED_TRACE(name);
        // Load returns false over a bad name, whether it stands as the key or as the MD5, yet
        // keeps the good line.
        EXPECT_FALSE(list.Load(fmt::format("good=1\n{0}=2\nkey={0};5\nblank=;5", name)));
        EXPECT_EQ(list.GetIter().size(), 1u);
        journal.AddOrSet({name, 1, true});
        EXPECT_EQ(journal.Count(), 0);
    }
}

TEST_F(UpdateFiles, ContentIsFoundForAsLongAsAnyKeyHasIt) {
    list.Load("a=same\nb=same\nc=same");
    list.RemoveKey("a");
    // The lookup by MD5 has to move on to another key when the one it gave is removed or, as
    // below, gets other content.
    EXPECT_EQ(list.FindFileNameMd5("same"), "b");
    list.AddFile("b", "other", false, 0);
    EXPECT_EQ(list.FindFileNameMd5("same"), "c");
    list.RemoveKey("c");
    EXPECT_EQ(list.FindFileNameMd5("same"), "");
}

TEST_F(UpdateFiles, DiffHasWhatIsNewChangedOrKnownToBeBad) {
    // "AB" and "ab" count as the same MD5. "bad" has not changed but is listed because the manager
    // recorded an error for it, and "dropped" is absent because only the server's entries are gone
    // through, in their order.
    list.Load("same=AB\nchanged=1\nbad=2\ndropped=3");
    ResListFile server;
    server.Load("new=4\nsame=ab\nchanged=5\nbad=2");
    AutoUpdateMgr::Instance().GetErrorFileInfos().push_back({"bad", "2", 0});
    const auto named = [](const char* key) { return Field(&ResListFile::ResDiffInfo::fileName, key); };
    EXPECT_THAT(list.GetDiffInfos(&server).value(), ElementsAre(named("new"), named("changed"), named("bad")));
    EXPECT_TRUE(log.Has("CheckErrorFile:2") && log.Has("diffList.Count:3"));
}

TEST_F(UpdateFiles, JournalCutAnywhereKeepsOnlyItsWholeRecords) {
    journal.SetSaveFileName(disk / "update.txt");
    journal.AddOrSet({"abc", 5, true});
    journal.AddOrSet({"d", 1LL << 32, false});
    journal.SaveToLastFile();
    // The layout is a 4-byte count, then for each record a 4-byte name length, the name, an 8-byte
    // size and a flag byte, low bytes first. The size 1LL << 32 needs more than four bytes, so a
    // narrower field would lose it.
    const std::string first = "\2\0\0\0\3\0\0\0abc\5\0\0\0\0\0\0\0\1"s;
    const std::string whole = first + "\1\0\0\0d\0\0\0\0\1\0\0\0\0"s;
    ASSERT_EQ(disk.Read("update.txt"), whole);

    for (std::size_t size = 0; size <= whole.size(); ++size) {
        std::vector<Item> expected;
        // The first record ends at byte 20 and the second at byte 34: a cut at 20 to 33 gives one
        // record, although the count says two.
        if (size >= first.size()) expected.push_back({"abc", 5, true});
        if (size == whole.size()) expected.push_back({"d", 1LL << 32, false});
        journal.LoadFromFile(disk.Write("cut", whole.substr(0, size)));
        EXPECT_EQ(journal.ToArray(), expected) << size;
    }
    // As signed numbers the lengths are 2147483647 and -1, with 20 bytes behind them. Neither may
    // be taken at its word.
    for (const std::string& length : {"\xff\xff\xff\x7f"s, "\xff\xff\xff\xff"s}) {
        journal.LoadFromFile(disk.Write("huge", "\xff\xff\xff\x7f" + length + std::string(20, 'x')));
        EXPECT_EQ(journal.Count(), 0);
    }
}

TEST_F(UpdateFiles, JournalKeepsWhatTheNewDiffStillNeeds) {
    AutoUpdateMgr& mgr = AutoUpdateMgr::Instance();
    mgr.LocalUpdateFile().Load("A = 300\nB=7; TRUE\n=5\nnonsense");
    disk.Write("A", "part");
    disk.Write("B", "whole");

    // "A" is no longer wanted, so its record and its partial file both go. "B" keeps its size and
    // flag, and "C" starts at 0.
    mgr.UpdateToUpdateTxt({{"b", "B", 7}, {"c", "C", 9}});
    journal.LoadFromFile(disk / "update.txt");
    EXPECT_THAT(journal.ToArray(), ElementsAre(Item{"B", 7, true}, Item{"C", 0, false}));
    EXPECT_THAT(FilesIn(disk.Path()), ElementsAre(testing::Key("B"), testing::Key("update.txt")));

    mgr.UpdateToUpdateTxt({});
    // An empty diff still writes a journal, which is a count of 0 alone.
    EXPECT_EQ(FilesIn(disk.Path()), FileSet({{"update.txt", "\0\0\0\0"s}}));
}

TEST_F(UpdateFiles, OnlyTheInstalledVersionFileForgivesSpacesAfterAKey) {
    std::string version, listMd5, zip;
    EXPECT_TRUE(AutoUpdateMgr::GetResVer("RES=6\nRES= 7 \r\nfileList=ab12\nzip=cd34\nother", version, listMd5, zip));
    // Keys are read in any case, and the later of two "res" lines wins, without the spaces around
    // its value.
    EXPECT_EQ(version + listMd5 + zip, "7ab12cd34");
    EXPECT_TRUE(AutoUpdateMgr::GetResVerByFileName(disk.Write("version.txt", "res =7"), version, listMd5, zip));
    // The space before "=" hides the key here, and the results of the call before are emptied, not
    // left standing. LoadLocalState below reads the same file and does find 7.
    EXPECT_EQ(version + listMd5 + zip, "");
    EXPECT_FALSE(AutoUpdateMgr::GetResVer("\n\n", version, listMd5, zip));

    AutoUpdateMgr::Instance().LoadLocalState();
    EXPECT_EQ(AutoUpdateMgr::Instance().LocalResVersion, "7");
}

}  // namespace
