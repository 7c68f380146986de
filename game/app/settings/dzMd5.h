#pragma once

#include <string>

// The MD5 digest (RFC 1321) of the bytes as 32 lower-case hexadecimal characters.
std::string md5Hex(const std::string& bytes);
