#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "pack/packer.h"
#include "platform/assets/media.h"
#include "support/game_folders.h"

/// A content folder for one test, which is packed into the game's package folder and a CDN tree. Loads run in
/// lockstep with the frames: what begins in the background is done after the next frame.
///
///     TestContent content;
///     content.Write("@prefab/Box.prefab", R"({"MeshDisplay": "cube"})");  // Into the bundle "prefab.ab".
///     content.Write("builtin/@text/hello.txt", "hello");                  // Into the built-in store.
///     content.Pack();
struct TestContent {
    struct File {
        /// A template, so that a list of two files cannot be taken for one file whose texts are pairs of pointers.
        template <class Path>
        File(const Path& filePath, std::string_view fileText) : path(filePath), text(fileText) {}

        std::string path;
        std::string text;
    };
    using Files = std::initializer_list<File>;

    TestContent();
    /// Writes the files and packs them.
    explicit TestContent(Files files);

    void Write(std::string_view path, std::string_view text) const { source.Write(path, text); }
    PackResult Pack() const { return ::Pack(options); }

    /// Of a bundle in the package: "prefab.ab", "scene.main.ab", "AssetBundles.xml".
    std::string BundlePath(std::string_view name) const { return options.package / options.platformFolder / name; }

    GameFolders folders;
    TempFolder source;
    TempFolder cdn;
    PackOptions options;
};

/// A bundle's bytes, with nothing checked: for content that the packer would refuse.
std::string UncheckedBundle(TestContent::Files files);

/// The file of a picture 8 pixels wide and 4 high: red above, half-transparent blue below.
std::string TestPng();
/// The file of a mono sound at 8000 samples a second, whose samples count up from 0.
std::string TestWav(int sampleCount = 800);
/// The file of these samples, as 16-bit PCM.
std::string WavFile(const Samples& samples);
/// Only as much of a font file as loading looks at; nothing can be drawn with it.
std::string TestFont();
