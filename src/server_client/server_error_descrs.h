#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/core/object.h"

namespace Drovik {

/// One of the server's error codes, with its name and the text for the player.
struct ServerErr {
    std::string name;
    std::string descr;
    std::uint16_t id = 0;
};

/// The server's error codes. The table is the process's, and is empty until an instance is made.
class ServerErrorDescrs : public Object {
public:
    /// Throws when the table has not been cleared since the last instance filled it.
    ServerErrorDescrs();

    void Clear();

    /// "NAME[description]"; empty for an unknown id.
    std::string serverErrStr(std::uint16_t id) const;
    /// An empty record for an unknown id.
    ServerErr serverErr(std::uint16_t id) const;

    static std::map<std::uint16_t, ServerErr> serverErrs;
};

}  // namespace Drovik
