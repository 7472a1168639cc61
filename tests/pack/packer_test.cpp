/*
 * Tests the packer, which turns a folder of game content into bundles, a package and a CDN folder.
 * The fixture writes a small set of assets that refer to each other; a test changes options or
 * files, packs, and reads the results back from disk. Bundles are checked through their index, the
 * package and the CDN through digests and file lists. Further tests cover repeated packing, the
 * command line program, and faults, which must leave both outputs empty.
 */
#include <cstdlib>
#include <map>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "framework/file_path_mgr.h"
#include "pack/packer.h"
#include "platform/assets/plain_assets.h"
#include "platform/assets/stores/bundle.h"
#include "platform/assets/stores/folder_store.h"
#include "platform/core/crypto.h"
#include "platform/storage/stream.h"
#include "support/paths.h"
#include "support/test_content.h"

namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Key;
using testing::ThrowsMessage;

// Maps paths relative to `folder` to whole file contents, so two folders can be compared with one
// equality check.
std::map<std::string, std::string> FilesOf(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const FileSource& file : FolderStore::ListFiles(folder)) {
        files[file.path] = AsText(file.read());
    }
    return files;
}

/// A line for each bundle: "name: asset asset(shader) -> dependency*references".
std::vector<std::string> DescribeIndex(const TestContent& content) {
    // The index is itself a bundle, holding one text file under the bundle's own name.
    const Ref<Bundle> bundle = Bundle::Open(content.BundlePath("AssetBundles.xml"));
    BufferStream stream(bundle->Load<TextFile>("AssetBundles.xml")->Content());
    FilePathMgr& fields = FilePathMgr::Instance();
    const auto text = [&] { return fields.ReadString(&stream); };

    EXPECT_EQ(text(), "_D01");
    // The number of bundles comes first and fixes how many lines are read; a wrong count fails in
    // the reads or at the final position check.
    std::vector<std::string> lines(std::stoi(text()));
    EXPECT_EQ(fields.ReadInt(&stream), 0);
    for (std::string& line : lines) {
        // Both counts stand before the names they belong to, so they are read now and counted down
        // below.
        int assets = std::stoi(text());
        int dependencies = std::stoi(text());
        stream.ReadUpTo(2);  // The two flags that nothing interprets.
        EXPECT_EQ(fields.ReadInt(&stream), 1);
        line = text() + ":";
        while (assets-- > 0) {
            line += " " + text();
            // A second text follows each asset name. It is empty unless the asset is a shader, and
            // then gives the name the shader declares.
            if (const std::string shader = text(); !shader.empty()) line += "(" + shader + ")";
        }
        while (dependencies-- > 0) {
            line += " -> " + text();
            // The number of references to that bundle, stored as text after its name.
            line += "*" + text();
        }
    }
    // Catches data left over at the end, which the reads above would not notice.
    EXPECT_EQ(stream.Position(), stream.Size());
    return lines;
}

// The references are deliberately mixed in case, such as @look/red.mat for @Look/Red.mat, and one
// material takes its picture from the builtin folder. The hidden .swp file must not end up in a
// bundle.
struct PackerTest : testing::Test {
    PackerTest() {
        content.Write("@Look/Glow.shader", R"({"name": "Orvix/Glow"})");
        content.Write("@Look/Red.mat", R"({"shader": "Glow.shader", "texture": "@boot/logo.png"})");
        content.Write("@Look/Blue.mat", R"("#0000ff")");
        content.Write("@prefab/towers/Gun.prefab",
                      R"({"MeshDisplay": [{"material": "@look/red.mat"}, {"material": "@Look/Blue.mat"}]})");
        content.Write("scenes/Main.prax", R"({"children": {"Gun": "@prefab/towers/Gun.prefab"}})");
        content.Write("@staticjson/Tower.json", "[]");
        content.Write("@staticjson/.Tower.json.swp", "an editor's");
        content.Write("builtin/@boot/logo.png", TestPng());
    }

    TestContent content;
};

TEST_F(PackerTest, IndexNamesAssetsShadersAndDirectDependencies) {
    content.Pack();

    // The gun uses two materials of look.ab, hence *2. The scene lists the gun's bundle but not
    // look.ab, which it needs only indirectly, and the builtin picture adds no dependency to
    // look.ab.
    EXPECT_THAT(DescribeIndex(content),
                ElementsAre("look.ab: resources/@look/blue.mat resources/@look/glow.shader(Orvix/Glow) "
                            "resources/@look/red.mat",
                            "prefab.towers.ab: resources/@prefab/towers/gun.prefab -> look.ab*2",
                            "scene.main.ab: main.prax -> prefab.towers.ab*1",
                            "staticjson.ab: resources/@staticjson/tower.json"));
}

TEST_F(PackerTest, CdnServesWhatThePackageHoldsUnderItsDigests) {
    content.options.version = "7";
    content.options.platformFolder = "Android";
    const PackResult result = content.Pack();

    const auto package = FilesOf(content.folders.package / "Android");
    std::string list;
    for (const std::string& name : result.files) {
        const std::string& file = package.at(name);
        // Rebuilds the expected file list by hand: name, digest and size in bytes, in the order of
        // the result and with Windows line ends.
        list += fmt::format("{}={};{};True\r\n", name, Md5Hex(file), file.size());
        // On the CDN a file is named by its digest inside the version's folder, so the name
        // changes with the content.
        EXPECT_EQ(content.cdn.Read("7/" + Md5Hex(file)), file);
    }
    EXPECT_EQ(result.files.back(), "AssetBundles.xml");
    EXPECT_EQ(package.at("fileList.txt"), list);
    EXPECT_EQ(content.cdn.Read("7/" + Md5Hex(list) + ".txt"), list);
    // version.txt holds the digest of the file list, which holds the digests of the files, so a
    // client can check them all starting from this one file.
    EXPECT_EQ(package.at("version.txt"), "res=7\r\nfileList=" + Md5Hex(list));
    EXPECT_EQ(content.cdn.Read("version.txt"), package.at("version.txt"));
    EXPECT_EQ(content.folders.package.Read("builtin/@boot/logo.png"), TestPng());
}

TEST_F(PackerTest, ChangedTableChangesOnlyItsBundleAndLeavesTheOldVersionOnTheCdn) {
    const PackResult first = content.Pack();
    const auto before = FilesOf(content.options.package);
    content.Write("@staticjson/Tower.json", "[{}]");
    const PackResult second = content.Pack();

    auto changed = FilesOf(content.options.package);
    // Drops the files that stayed the same. A file that the first pack did not write makes at()
    // throw, which also fails the test.
    std::erase_if(changed, [&](const auto& file) { return before.at(file.first) == file.second; });
    // One changed table alters its bundle, then the list with that bundle's digest, then
    // version.txt with the list's digest. AssetBundles.xml stays the same, as no names or
    // dependencies changed.
    EXPECT_THAT(changed, ElementsAre(Key("fileList.txt"), Key("staticjson.ab"), Key("version.txt")));
    EXPECT_NE(first.version, second.version);
    // Clients still on the first version need its files, so the second pack may not remove them.
    EXPECT_EQ(content.cdn.Read(first.version + "/" + Md5Hex(before.at("staticjson.ab"))), before.at("staticjson.ab"));
}

TEST_F(PackerTest, ThinPackageDropsWhatAnEarlierPackLeftButNotOtherFiles) {
    content.Write("builtin/@boot/old.txt", "old");
    content.Pack();
    std::filesystem::remove(content.source / "builtin/@boot/old.txt");
    content.folders.package.Write("notes.txt", "mine");
    content.options.bundlesInPackage = false;
    content.Pack();

    // old.txt came from the earlier pack and goes, as do the bundles, but notes.txt was put there
    // by someone else and must stay.
    EXPECT_THAT(FilesOf(content.options.package),
                ElementsAre(Key("builtin/@boot/logo.png"), Key("fileList.txt"), Key("notes.txt"), Key("version.txt")));
    EXPECT_NE(content.folders.package.Read("version.txt"), content.cdn.Read("version.txt"));
}

TEST_F(PackerTest, CommandGivesTheSameBytesElsewhereAndInAnotherTimeZone) {
    const TempFolder other;
    // The first extra is a single file that gets a new name, the second a whole folder, which is
    // why the parent path of Pet.json is passed.
    content.options.extras = {{other.Write("module", "code"), "@dll/hot.bytes"},
                              {other.Write("tables/Pet.json", "[]").parent_path(), "@staticjson"}};
    content.Pack();
    // Runs the program from another folder with relative paths for the extras and outputs, in a
    // zone nine hours ahead of UTC. Neither paths nor local times may affect the bytes.
    const std::string command = fmt::format(
        "cd '{}' && TZ=XXX-9 '{}' --add module @dll/hot.bytes --add tables @staticjson '{}' "
        "--package package --cdn cdn >output 2>&1",
        other.Path().string(), BuildPath("bin/orvix-pack").string(), content.source.Path().string());

    ASSERT_EQ(std::system(command.c_str()), 0) << other.Read("output");
    EXPECT_EQ(FilesOf(other / "package"), FilesOf(content.options.package));
    EXPECT_EQ(FilesOf(other / "cdn"), FilesOf(content.options.cdn));
    EXPECT_EQ(Bundle::Open(content.BundlePath("dll.ab"))->Load<TextFile>("hot.bytes")->Text(), "code");

    // The same command must now fail with a non-zero exit code and name the broken file in its
    // output.
    content.Write("@prefab/Bad.prefab", "{");
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_THAT(other.Read("output"), HasSubstr("@prefab/Bad.prefab"));
}

TEST_F(PackerTest, FaultNamesItsFileAndNothingIsWritten) {
    const struct {
        std::string path, text, message;
    } faults[] = {
        {"@prefab/A.prefab", R"({"template": "@prefab/Gone.prefab"})", "there is no file \"@prefab/Gone.prefab\""},
        {"builtin/B.prefab", R"({"template": "@prefab/towers/Gun.prefab"})", "there is no file"},
        {"@ui/icon.png", "no picture", "bad PNG"},
        {"@ui/icons.sprites", "{}", "no picture for this sprite sheet"},
        {"@staticjson/tower.json", "[]", "another file has this name"},
        {"x/main.prax", "{}", "is also that of scenes/Main.prax"},
    };
    // The faults are tried one at a time, and the file is removed again so that the next message
    // has a single cause. A builtin prefab may not refer to Gun.prefab although that exists in the
    // source, and tower.json clashes with Tower.json because names are compared without case.
    for (const auto& [path, text, message] : faults) {
        content.Write(path, text);
        EXPECT_THAT([&] { content.Pack(); }, ThrowsMessage<std::exception>(AllOf(HasSubstr(path), HasSubstr(message))));
        std::filesystem::remove(content.source / path);
    }
    // The version becomes a folder name on the CDN, and this one would lead out of it.
    content.options.version = "../up";
    EXPECT_THROW(content.Pack(), std::invalid_argument);

    // None of the failed packs may leave anything behind, so the content has to be checked before
    // the first file is written.
    EXPECT_TRUE(FilesOf(content.options.package).empty());
    EXPECT_TRUE(FilesOf(content.options.cdn).empty());
}

}  // namespace
