#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace sample {

struct WebRequest {
    /// Empty when there is no such header. `name` is in small letters.
    std::string Header(const std::string& name) const;

    std::string method;
    std::string path;   ///< As it was sent, up to the "?".
    std::string query;  ///< After the "?".
    std::string version;
    std::map<std::string, std::string> headers;
    std::string body;
};

/// `length` bytes of a file, which are read only as they are sent.
struct FilePart {
    std::filesystem::path file;
    std::int64_t offset = 0;
    std::int64_t length = 0;
};

struct WebReply {
    static WebReply Text(std::string body, int status = 200);
    /// The file that `name` stands for below `folder`, or the range of it that the request asks for; else 404 or 416.
    static WebReply File(const std::filesystem::path& folder, const std::string& name, const WebRequest& request);

    int status = 200;
    std::map<std::string, std::string> headers;
    std::string body;
    std::optional<FilePart> file;  ///< Sent in place of `body`.

    // Ways to answer badly, for tests.
    bool announcesLength = true;           ///< Without it the body ends with the connection.
    std::optional<std::int64_t> cutAfter;  ///< Ends the connection after so many bytes of the body.
    bool stallsAtCut = false;              ///< Leaves it open and silent there instead.
    bool isWithheld = false;               ///< Never answers at all.
};

}  // namespace sample
