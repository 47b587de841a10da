#include "platform/crypto/Base64.h"

#include <nettle/base64.h>

#include <cstdint>

namespace lumeko {

namespace {

bool InAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string text(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(text.data(), bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    return text;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    // nettle's decoder skips whitespace and accepts any tail bits; a saved entry that differs from what we
    // write is an altered one, so the shape is checked here first and the result re-encoded at the end.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        if (!InAlphabet(text[i])) return std::nullopt;
    }

    base64_decode_ctx ctx{};
    base64_decode_init(&ctx);
    std::string bytes(BASE64_DECODE_LENGTH(text.size()), '\0');
    std::size_t length = bytes.size();
    if (!base64_decode_update(&ctx, &length, reinterpret_cast<std::uint8_t*>(bytes.data()), text.size(), text.data()) ||
        !base64_decode_final(&ctx)) {
        return std::nullopt;
    }
    bytes.resize(length);
    if (Base64Encode(bytes) != text) return std::nullopt;
    return bytes;
}

}  // namespace lumeko
