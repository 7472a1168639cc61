# The third-party libraries. All come from the packages in packages.txt.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

pkg_check_modules(pugixml REQUIRED IMPORTED_TARGET pugixml)

# What only src/platform/backends/ may include.
pkg_check_modules(backend_libraries REQUIRED IMPORTED_TARGET
    sdl2 SDL2_image SDL2_ttf SDL2_mixer glesv2 libcurl libcrypto sqlite3 libzip vorbisfile lua5.4-c++)
find_library(TINYGLTF tinygltf REQUIRED)

# For texts that name no font. It has the Chinese glyphs.
find_file(ORVIX_DEFAULT_FONT wqy-microhei.ttc PATH_SUFFIXES share/fonts/truetype/wqy REQUIRED)
