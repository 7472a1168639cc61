#pragma once

#include <string>
#include <vector>

#include "platform/host/host.h"

/// Stands in for the phone's activity on a desktop. It logs each call and answers nothing, so it has no ads.
class DesktopHost : public Host {
public:
    /// `opener` is the program that shows a page, given its URL as the only argument.
    explicit DesktopHost(std::string opener = "xdg-open") : m_opener(std::move(opener)) {}

    Any Call(std::string_view method, const std::vector<Any>& arguments) override;
    std::string CallStatic(std::string_view method) override;
    /// Opens web pages only: the opener would as readily run a local file.
    void OpenUrl(std::string_view url) override;

private:
    std::string m_opener;
    std::vector<int> m_openers;  ///< The ids of the processes that have not been seen to end.
};
