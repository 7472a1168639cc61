#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/delegate.h"

/// One GET or POST of JSON while the caller waits, so it is not for the main thread. The callback gets the reply, or
/// nothing when the server sends no body to parse. A failed request, an error page and broken JSON throw. With an empty
/// URL nothing happens. Callers of the templates include <nlohmann/json.hpp>.
class HttpUtil {
public:
    using Callback = Delegate<void(const nlohmann::ordered_json* reply)>;

    static void RequestGet(const std::string& url, const Callback& callback);

    /// Logs the reply too.
    template <class T>
    static void RequestGetWithType(const std::string& url, const Delegate<void(std::optional<T>)>& callback) {
        Request(url, std::nullopt, true, [&](const auto* reply) {
            if (callback) callback(reply ? std::optional<T>(reply->template get<T>()) : std::nullopt);
        });
    }

    /// Sends nothing without a parameter.
    template <class T, class Json = nlohmann::ordered_json>
    static void RequestPost(const std::string& url, const T* param, const Callback& callback) {
        if (param) Request(url, Json(*param).dump(), false, callback);
    }

private:
    static void Request(const std::string& url, const std::optional<std::string>& body, bool logsReply,
                        const Callback& callback);
};
