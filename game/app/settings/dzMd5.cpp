/*
 * Hashes the bytes with MD5 through OpenSSL's EVP interface and spells the 16 digest bytes as 32
 * lower-case hex characters. A failed digest or a length other than 16 is logged and returns an
 * empty string.
 */
#include "game/app/settings/dzMd5.h"

#include "engine/foundation/Log.h"

#include <openssl/evp.h>

std::string md5Hex(const std::string& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1 || length != 16) {
        engine::logMessage("md5Hex: the digest of %zu bytes failed", bytes.size());
        return std::string();
    }
    static const char kHex[] = "0123456789abcdef";
    std::string text(32, '0');
    for (unsigned int i = 0; i < 16; ++i) {
        // Each byte gives two characters, high nibble first: 0xa7 becomes "a7".
        text[2 * i] = kHex[digest[i] >> 4];
        text[2 * i + 1] = kHex[digest[i] & 0x0f];
    }
    return text;
}
