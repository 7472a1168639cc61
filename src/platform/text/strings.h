#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The pieces between the separators, empty ones too: "a,,b," gives four, and "" gives one.
std::vector<std::string> Split(std::string_view text, char separator);
std::vector<std::string> Split(std::string_view text, std::string_view separator);
/// The pieces that are not empty.
std::vector<std::string> SplitNonEmpty(std::string_view text, char separator);

std::string Join(const std::vector<std::string>& pieces, std::string_view separator);

/// Without white space at either end, the no-break and ideographic spaces and the other Unicode ones included.
std::string Trim(std::string_view text);
/// As `Trim`, but a view into `text`.
std::string_view TrimmedView(std::string_view text);

/// Replaces from left to right and does not look at what it has put in. An empty `from` matches nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

bool ContainsText(std::string_view text, std::string_view part);

// Case is that of the ASCII letters only, so that a name means the same on every machine.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualIgnoringCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);
