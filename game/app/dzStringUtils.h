#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The runs of characters between underscores, in order, without empty runs:
// "challenge_12" gives "challenge" and "12"; "_a__b_" gives "a" and "b".
std::vector<std::string> splitOnUnderscore(const std::string& text);

// A copy of text with every occurrence of from replaced by to, searching
// left to right and going on after each replacement (replacements are never
// searched again: "aaaa" with "aa" -> "a" gives "aa"). An empty from returns
// the text unchanged.
std::string replaceAll(const std::string& text, const std::string& from, const std::string& to);
// A copy of text with its first occurrence of from replaced by to; the text
// unchanged when from is empty or absent.
std::string replaceFirst(const std::string& text, const std::string& from, const std::string& to);

// The value as decimal text ("0", "4294967295"), beside dzToString for signed values.
std::string dzToStringUnsigned(uint32_t value);
