#include "platform/script/module_container.h"

#include <cstdint>

#include "platform/core/crypto.h"
#include "platform/script/script_error.h"

namespace {

constexpr std::string_view SIGNATURE = "OrvixModule/1\n";
constexpr std::size_t DIGEST_SIZE = 32;
constexpr std::size_t LENGTH_SIZE = 4;

void AppendBlock(Bytes& bytes, ByteView block) {
    for (std::size_t byte = 0; byte < LENGTH_SIZE; ++byte) {
        bytes.push_back(static_cast<std::uint8_t>(block.size() >> (8 * byte)));
    }
    bytes.insert(bytes.end(), block.begin(), block.end());
}

ByteView Take(ByteView& rest, std::size_t size) {
    if (size > rest.size()) throw ScriptError("The module is cut short");
    const ByteView taken = rest.first(size);
    rest = rest.subspan(size);
    return taken;
}

ByteView TakeBlock(ByteView& rest) {
    const ByteView length = Take(rest, LENGTH_SIZE);
    std::size_t size = 0;
    for (std::size_t byte = 0; byte < LENGTH_SIZE; ++byte) {
        size |= std::size_t{length[byte]} << (8 * byte);
    }
    return Take(rest, size);
}

}  // namespace

Bytes PackModule(const std::vector<ModuleChunk>& chunks) {
    Bytes body;
    for (const ModuleChunk& chunk : chunks) {
        AppendBlock(body, AsBytes(chunk.path));
        AppendBlock(body, chunk.bytecode);
    }
    return ToBytes(std::string(SIGNATURE).append(Md5Hex(body)).append(AsText(body)));
}

std::vector<ModuleChunk> UnpackModule(ByteView module) {
    if (!AsText(module).starts_with(SIGNATURE)) throw ScriptError("The bytes are not a module of this version");
    ByteView rest = module.subspan(SIGNATURE.size());
    const std::string_view digest = AsText(Take(rest, DIGEST_SIZE));
    if (digest != Md5Hex(rest)) throw ScriptError("The module is damaged: its digest does not match");

    std::vector<ModuleChunk> chunks;
    while (!rest.empty()) {
        const std::string_view path = AsText(TakeBlock(rest));
        const ByteView bytecode = TakeBlock(rest);
        chunks.push_back({std::string(path), Bytes(bytecode.begin(), bytecode.end())});
    }
    return chunks;
}
