#pragma once

#include <string>

/// The calls that led here, innermost first, one a line, as "file(+offset)", which `addr2line` turns into source lines.
std::string CurrentStackTrace();
