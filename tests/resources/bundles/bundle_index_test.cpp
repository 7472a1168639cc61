/*
 * Checks how the loader turns the index of bundles into records and how it survives a damaged one.
 * Tests build an index with the same record types that write it, or give it as XML, and then look
 * records up by asset name, by shader name or by the path of the bundle. Reading can happen in the
 * call, across frames with the host component, or on a thread, and the completions noted in the
 * fixture show when it ended. Readings add to what the loader already holds, so tests that need a
 * clean start make a new loader or clear the old one.
 */
#include <gmock/gmock.h>

#include "platform/frame/application.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/folders.h"
#include "platform/storage/stream.h"
#include "resources/bundles/asset_info.h"
#include "resources/bundles/asset_loader.h"
#include "resources/bundles/depend_binary_file.h"
#include "support/eventually.h"
#include "support/frames.h"
#include "support/log_capture.h"
#include "support/test_content.h"

namespace {

using namespace std::string_view_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// ui.ab, of compress type 1, holds ui/icon.png and has two references on common.ab.
const Bytes ONE_BUNDLE = ToBytes(
    "\4\0\0\0_D01"
    "\1\0\0\0"
    "1"
    "\0\0\0\0"
    "\1\0\0\0"
    "1"
    "\1\0\0\0"
    "1"
    "\0\0"
    "\1\0\0\0"
    "\5\0\0\0ui.ab"
    "\13\0\0\0ui/icon.png"
    "\0\0\0\0"
    "\11\0\0\0common.ab"
    "\1\0\0\0"
    "2"sv);

// The defaults let a test name only what matters to it, down to the bundle name alone.
struct Entry {
    std::string name;
    std::vector<SubFileInfo> assets = {};
    std::vector<DependInfo> dependencies = {};
    int compressType = 1;
};

// Writes the number of entries first and then, for each entry, its header, its assets and its
// dependencies. The header carries the counts of the two lists, so they must match what follows.
// Another version string gives an index that the loader refuses.
Bytes IndexOf(const std::vector<Entry>& entries, const std::string& version = "_D01") {
    BufferStream stream;
    FileHeader{version, static_cast<int>(entries.size())}.SaveToStream(stream);
    for (const auto& [name, assets, dependencies, compressType] : entries) {
        ABFileHeader{
            static_cast<int>(assets.size()), static_cast<int>(dependencies.size()), false, false, compressType, name}
            .SaveToStream(stream);
        std::ranges::for_each(assets, [&](const SubFileInfo& asset) { asset.SaveToStream(stream); });
        std::ranges::for_each(dependencies, [&](const DependInfo& info) { info.SaveToStream(stream); });
    }
    return stream.Content();
}

struct BundleIndexTest : testing::Test {
    // Each completion is added to the list, so a test sees a second call as well as a missing one.
    AssetLoader::Completion NoteEnd() {
        return [this](bool isOk) { ends.push_back(isOk); };
    }
    // The path under which a bundle from the package is registered, as lookups by bundle need the
    // full path and not the bare name.
    std::string Packaged(const std::string& name) const { return Folders::Package() / name; }

    GameFolders folders;
    LogCapture log;
    Ref<AssetLoader> loader = Make<AssetLoader>();
    Ref<SceneComponent> host = SceneObject::Create("Host")->AddComponent<SceneComponent>();
    std::vector<bool> ends;
};

// Compares with fixed bytes, so a change of layout fails here even if writing and reading changed
// together and still agreed with each other.
TEST_F(BundleIndexTest, RecordsWriteTheKnownBytes) {
    EXPECT_EQ(IndexOf({{"ui.ab", {{"ui/icon.png", ""}}, {{"common.ab", 2}}}}), ONE_BUNDLE);
}

TEST_F(BundleIndexTest, SecondReadingMergesAndTheFirstOwnerOfANameKeepsIt) {
    const Bytes index =
        IndexOf({{"a.ab", {{"glow", "Glow"}, {"", "Dropped"}}, {{"b.ab", 1}}}, {"b.ab", {{"glow", ""}}}});
    // Both bundles claim "glow". The one read first keeps it, and the clash is logged once.
    loader->LoadBinarySync(index);
    EXPECT_THAT(log.Lines(), ElementsAre(HasSubstr("[AssetBundle: glow] not compare!!!")));

    loader->LoadBinarySync(index);
    EXPECT_EQ(loader->GetAssetBundleFileName("Glow"), Packaged("a.ab"));
    // The second reading adds the dependency on b.ab again instead of recognising it, so one entry
    // has become 2. The shader name is kept from the first reading and the repeat is only logged.
    EXPECT_EQ(loader->FindAssetInfo("glow")->DependFileCount(), 2);
    EXPECT_EQ(log.Count("ShaderName: Glow has exists!!!"), 1);
    EXPECT_EQ(loader->GetShaderFileNameByName("Glow"), "glow");
    EXPECT_EQ(loader->GetShaderFileNameByName("Dropped"), "");

    loader->AutoUpdateClear();
    EXPECT_FALSE(loader->FindAssetInfo("glow"));
    EXPECT_EQ(loader->GetShaderFileNameByName("Glow"), "");
}

TEST_F(BundleIndexTest, BundleKeepsThePathUnderWhichItWasFirstMet) {
    Application::SetPlatform(PlatformKind::Android);
    Folders::SetPackageFile("/app/base.apk");
    folders.persistent.Write("copy.ab", "x");
    // The order matters. The zipped bundle is registered with a plain folder path, and met.ab is
    // first mentioned as its dependency, so it takes the same kind of path and keeps it when its
    // own entry follows.
    loader->LoadBinarySync(IndexOf({{"zipped.ab", {{"z", ""}}, {{"met.ab", 1}}, 3},
                                    {"met.ab", {{"m", ""}}},
                                    {"plain.ab", {{"p", ""}}},
                                    {"copy.ab", {{"c", ""}}}}));

    EXPECT_EQ(loader->GetAssetBundleFileName("z"), Packaged("Android/zipped.ab"));
    EXPECT_EQ(loader->GetAssetBundleFileName("m"), Packaged("Android/met.ab"));
    // A bundle that is not zipped and is first met by its own entry is addressed inside the
    // package file instead.
    EXPECT_EQ(loader->GetAssetBundleFileName("p"), "/app/base.apk!assets/Android/plain.ab");
    // A copy in the writable folder wins over the package, and the platform folder is not part of
    // its path.
    EXPECT_EQ(loader->GetAssetBundleFileName("c"), Folders::Persistent() / "copy.ab");
}

// The bad name is logged and its asset gets no bundle, so a later request is refused before
// anything could be opened.
TEST_F(BundleIndexTest, NameThatLeadsOutOfTheFolderIsNeverOpened) {
    loader->LoadBinarySync(IndexOf({{"../outside.ab", {{"x", ""}}}}));

    EXPECT_TRUE(log.Has("../outside.ab"));
    EXPECT_EQ(loader->GetAssetBundleFileName("x"), "");
    EXPECT_FALSE(loader->LoadTextAsync("x", ResourceCacheType::rctNone, nullptr, 0));
}

TEST_F(BundleIndexTest, CutAnywhereIsLoggedAndKeepsOnlyWholeRecords) {
    // Tries each proper prefix, from no bytes to all but the last, on the same loader. Each must
    // log exactly one failure, and what the longer prefixes registered adds up.
    for (std::size_t size = 0; size < ONE_BUNDLE.size(); ++size) {
        log.Clear();
        loader->LoadBinarySync({ONE_BUNDLE.begin(), ONE_BUNDLE.begin() + size});
        EXPECT_THAT(log.Failures(), ElementsAre(HasSubstr("AssetBundles.xml"))) << size;
    }
    // A name cut short must not be registered as if it were whole.
    EXPECT_FALSE(loader->FindAssetInfo("ui/icon"));
    // The longer prefixes contain the whole asset, so it is found. None contains the whole
    // dependency, whose last byte is missing even in the longest, so the count stays 0.
    EXPECT_EQ(loader->FindAssetInfo("ui/icon.png")->DependFileCount(), 0);
}

TEST_F(BundleIndexTest, HugeAndNegativeCountsDoNoHarm) {
    constexpr int HUGE_COUNT = std::numeric_limits<int>::max();
    BufferStream stream;
    FileHeader{"_D01", HUGE_COUNT}.SaveToStream(stream);
    // Claims fewer than no assets, so reading goes straight on to the dependencies, of which only
    // one whole record follows.
    ABFileHeader{-1, HUGE_COUNT, false, false, 1, "a.ab"}.SaveToStream(stream);
    DependInfo{"b.ab", -5}.SaveToStream(stream);
    // A name whose stated length is far beyond the four characters that follow, so reading has to
    // stop here.
    stream.Write(
        AsBytes("\xff\xff\xff\x7f"
                "name"));
    loader->LoadBinarySync(stream.Content());

    const std::vector<DependFileInfo>& dependencies = loader->FindAssetInfo(Packaged("a.ab"))->DependFileNames();
    // The negative reference count of -5 is stored as 0.
    EXPECT_THAT(dependencies, ElementsAre(testing::Field(&DependFileInfo::refCount, 0)));
    // Shows that space was not reserved from the claimed count, which would have asked for
    // billions of entries.
    EXPECT_LT(dependencies.capacity(), stream.Content().size());
    EXPECT_EQ(log.Failures().size(), 1u);
}

TEST_F(BundleIndexTest, MissingBundleOrTextReportsFalse) {
    loader->LoadConfigs(NoteEnd(), nullptr, false);
    EXPECT_TRUE(log.Has("[LoadConfig]加載 " + Packaged("AssetBundles.xml") + " bundle失敗"));

    // The bundle now opens but holds another file, so the second attempt fails at reading the text
    // and not at opening.
    folders.package.Write("AssetBundles.xml", UncheckedBundle({{"other.txt", "x"}}));
    loader->LoadConfigs(NoteEnd(), nullptr, false);
    EXPECT_TRUE(log.Has("[LoadConfig]读取TextAsset AssetBundles.xml 失敗"));

    // The bundle in the package still lacks the text, so success here also shows that the writable
    // folder is tried first.
    folders.persistent.Write("AssetBundles.xml", UncheckedBundle({{"AssetBundles.xml", AsText(ONE_BUNDLE)}}));
    loader->LoadConfigs(NoteEnd(), nullptr, false);
    EXPECT_THAT(ends, ElementsAre(false, false, true));
    EXPECT_TRUE(loader->FindAssetInfo("ui/icon.png"));
}

TEST_F(BundleIndexTest, ReadingAcrossFramesKeepsToItsBudget) {
    // With a budget of 1 the call itself registers ui.ab and stops before its asset. Two further
    // frames are not enough, and the third reports the end.
    loader->LoadBinary(ONE_BUNDLE, NoteEnd(), host.get(), false, 1);
    EXPECT_TRUE(loader->FindAssetInfo(Packaged("ui.ab")));
    EXPECT_FALSE(loader->FindAssetInfo("ui/icon.png"));

    RunFrames(2);
    EXPECT_THAT(ends, IsEmpty());
    RunFrames();
    EXPECT_THAT(ends, ElementsAre(true));
}

TEST_F(BundleIndexTest, XmlFormRegistersTheSame) {
    // The reference count "many" is not a number and is read as 1. The entry for b.ab has no
    // contents and gets no record, although a.ab depends on it.
    loader->LoadXml(R"(<AssetBundles>
        <AssetBundle fileName="a.ab" compressType="2">
            <SubFiles><SubFile fileName="glow" shaderName="Glow"/></SubFiles>
            <DependFiles><DependFile fileName="b.ab" refCount="many"/></DependFiles>
        </AssetBundle>
        <AssetBundle fileName="b.ab"/>
    </AssetBundles>)");

    const Ref<AssetInfo> asset = loader->FindAssetInfo(loader->GetShaderFileNameByName("Glow"));
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->CompressType(), AssetCompressType::astPraxLzo);
    EXPECT_EQ(asset->GetDependFileName(0), Packaged("b.ab"));
    EXPECT_EQ(asset->GetDependFileRef(0), 1);
    EXPECT_FALSE(loader->FindAssetInfo(Packaged("b.ab")));
}

struct BundleIndexThreads : BundleIndexTest {
    /// In each of the three modes, reads `bytes` to the end and then runs `check`.
    void InEveryMode(const Bytes& bytes, const std::function<void()>& check) {
        // The three pairs stand for reading in the call, across frames with the host, and on a
        // thread.
        for (const auto& [async, isThreadMode] :
             {std::pair<SceneComponent*, bool>{nullptr, false}, {host.get(), false}, {nullptr, true}}) {
            // A new loader for each mode, or records from the mode before could satisfy the check.
            loader = Make<AssetLoader>();
            ends.clear();
            log.Clear();
            loader->LoadBinary(bytes, NoteEnd(), async, isThreadMode, 2);
            // Frames must keep running while waiting, as the mode across frames makes no progress
            // without them. The thread needs an unknown time, so the wait is not a fixed number of
            // frames.
            ASSERT_TRUE(Eventually([&] {
                RunFrames();
                return !ends.empty();
            }));
            // Exactly one completion is allowed. It says true for unreadable data too, so only the
            // log tells that something went wrong.
            EXPECT_THAT(ends, ElementsAre(true));
            EXPECT_EQ(loader->LoadConfigProcess(), 1);
            check();
        }
    }
};

TEST_F(BundleIndexThreads, EveryModeReadsTheSame) {
    InEveryMode(ONE_BUNDLE, [&] {
        const Ref<AssetInfo> asset = loader->FindAssetInfo("ui/icon.png");
        ASSERT_TRUE(asset);
        // The asset name and the bundle path lead to the same record, not to two equal ones.
        EXPECT_EQ(asset, loader->FindAssetInfo(Packaged("ui.ab")));
        EXPECT_EQ(asset->GetDependFileName(0), Packaged("common.ab"));
        EXPECT_EQ(asset->GetDependFileRef(0), 2);
        EXPECT_THAT(log.Lines(), IsEmpty());
    });
}

TEST_F(BundleIndexThreads, EveryModeLogsUnreadableDataAndStillEnds) {
    // No data at all, an unknown version, and an index cut before the bundle's name is complete.
    // None may register ui.ab.
    for (const Bytes& bytes :
         {Bytes(), IndexOf({{"ui.ab"}}, "_D02"), Bytes(ONE_BUNDLE.begin(), ONE_BUNDLE.begin() + 35)}) {
        InEveryMode(bytes, [&] {
            EXPECT_THAT(log.Failures(), ElementsAre(HasSubstr("AssetBundles.xml")));
            EXPECT_FALSE(loader->FindAssetInfo(Packaged("ui.ab")));
        });
    }
}

}  // namespace
