/*
 * Builds replies from texts and files, and reads the Range header for the latter. A file is only
 * measured here: the reply carries its path, offset and length, and whoever sends the reply reads
 * the bytes.
 */
#include "server/web/web_message.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "platform/core/ordered_map.h"
#include "platform/storage/files.h"
#include "platform/text/number_text.h"
#include "platform/text/strings.h"

namespace sample {

namespace {

struct ByteRange {
    std::int64_t first;
    std::int64_t last;
};

/// Reads "bytes=5-9", "bytes=5-" and "bytes=-5". Anything else, several ranges too, asks for the whole file.
std::optional<ByteRange> RangeOf(std::string_view header, std::int64_t size) {
    constexpr std::string_view UNIT = "bytes=";
    if (!header.starts_with(UNIT)) return std::nullopt;
    // Two ends are needed, one of which may be empty. "bytes=0-1,4-5" splits into three parts and
    // so counts as no range.
    const std::vector<std::string> ends = Split(header.substr(UNIT.size()), '-');
    if (ends.size() != 2) return std::nullopt;
    const std::optional<std::int64_t> first = TryParseNumber<std::int64_t>(ends[0]);
    const std::optional<std::int64_t> last = TryParseNumber<std::int64_t>(ends[1]);
    // An end beyond the file is cut to its last byte: in a file of 100 bytes, "bytes=90-200" gives
    // 90 to 99. A start beyond it is left as it is, which makes first greater than last.
    if (first && last) return ByteRange{*first, std::min(*last, size - 1)};
    if (first && ends[1].empty()) return ByteRange{*first, size - 1};
    // The last bytes of the file: of 100, "bytes=-5" gives 95 to 99. The inner min keeps a count
    // above the size from making the start negative.
    if (last && ends[0].empty()) return ByteRange{size - std::min(*last, size), size - 1};
    return std::nullopt;
}

}  // namespace

std::string WebRequest::Header(const std::string& name) const {
    const std::string* value = FindValue(headers, name);
    return value ? *value : "";
}

WebReply WebReply::Text(std::string body, int status) {
    WebReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

WebReply WebReply::File(const std::filesystem::path& folder, const std::string& name, const WebRequest& request) {
    const std::optional<std::filesystem::path> file = PathInside(folder, name);
    const std::optional<std::int64_t> size = file ? FileSize(*file) : std::nullopt;
    // A name for which PathInside gives no path and a path for which FileSize gives no size get
    // the same answer.
    if (!size) return Text("There is no such file.\n", 404);

    WebReply reply;
    const std::optional<ByteRange> range = RangeOf(request.Header("range"), *size);
    if (!range) {
        reply.file = FilePart{*file, 0, *size};
    } else if (range->first > range->last) {
        // Reached when no byte can be sent, as with "bytes=100-" for a file of 100 bytes, where
        // first is 100 and last 99. An empty file gets here with any range that RangeOf accepts,
        // since its last is at most -1.
        reply.status = 416;
        reply.headers["Content-Range"] = fmt::format("bytes */{}", *size);
    } else {
        reply.status = 206;
        reply.headers["Content-Range"] = fmt::format("bytes {}-{}/{}", range->first, range->last, *size);
        // Both ends are inclusive, hence the 1: bytes 5 to 9 are 5 bytes.
        reply.file = FilePart{*file, range->first, range->last - range->first + 1};
    }
    return reply;
}

}  // namespace sample
