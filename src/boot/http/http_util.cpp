/*
 * Makes one blocking HTTP exchange and hands its JSON reply to a callback. GET and POST differ
 * only in whether a body is passed, and the callback runs on the calling thread before the call
 * returns. An error throws, while a status that is neither an error nor OK is logged and reaches
 * the callback as null.
 */
#include "boot/http/http_util.h"

#include <map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "framework/logging/odebug.h"
#include "platform/core/log_sink.h"
#include "platform/net/http_exchange.h"
#include "platform/text/unicode.h"

namespace {

/// For the statuses that are neither a plain success nor an error, nor followed as a redirect.
std::string NameOfStatus(int status) {
    static const std::map<int, std::string> NAMES = {
        {201, "Created"},         {202, "Accepted"},     {203, "NonAuthoritativeInformation"},
        {204, "NoContent"},       {205, "ResetContent"}, {206, "PartialContent"},
        {300, "MultipleChoices"}, {304, "NotModified"},
    };
    // A status outside the table is named by its number, so 204 gives "NoContent" and 207 gives
    // "207".
    return NAMES.contains(status) ? NAMES.at(status) : std::to_string(status);
}

}  // namespace

void HttpUtil::RequestGet(const std::string& url, const Callback& callback) {
    Request(url, std::nullopt, false, callback);
}

void HttpUtil::Request(const std::string& url, const std::optional<std::string>& body, bool logsReply,
                       const Callback& callback) {
    if (url.empty()) return;
    HttpRequest request;
    request.url = url;
    request.contentType = "application/json";
    request.useHttp10 = IsHttpsUrl(url);
    // A body that is present but empty still makes a POST.
    request.isPost = body.has_value();
    if (body) request.body = ToBytes(*body);

    const Ref<HttpExchange> exchange = HttpExchange::Create(std::move(request));
    const HttpHead& head = exchange->Head();
    head.ThrowIfError();
    if (head.status != HttpHead::OK) {
        ODebug::LogError(
            fmt::format("Http request failed! status: {}, description: {}", NameOfStatus(head.status), head.reason),
            true);
        if (callback) callback(nullptr);
        return;
    }

    const std::string text = DecodeText(exchange->ReadRest());
    if (logsReply) LogSink::Error(text);
    const nlohmann::ordered_json reply = nlohmann::ordered_json::parse(text);
    // The reply is a local value, so its pointer is good only during the callback; a callback that
    // needs it longer has to copy it.
    if (callback) callback(&reply);
}
