#pragma once

namespace engine {

// Decodes standard Base64 (RFC 4648 alphabet). Characters outside the alphabet
// are skipped; the first '=' ends the data; an incomplete last quantum without
// '=' is dropped. Returns the decoded length with *out a malloc'ed buffer the
// caller frees, or 0 with *out null when the input is malformed (a single
// character before '=') or decodes to nothing.
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);

} // namespace engine
