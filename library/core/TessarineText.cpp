/*
 * Converts between UTF-8 and wide text by hand, one code point at a time. decodeOne reads a lead
 * byte and its continuation bytes and turns overlong forms, surrogates and values past U+10FFFF
 * into U+FFFD. utf8ToWide splits large code points into surrogate pairs where wchar_t is two
 * bytes, and wideToUtf8 joins such pairs before encoding.
 */
#include "TessarineText.h"

#include <cstdint>

namespace tessarine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Reads one code point at text[pos] and advances pos past it.
char32_t decodeOne(std::string_view text, std::size_t& pos)
{
    // pos moves past the lead byte even when it is invalid, so a bad byte costs one replacement
    // and the caller's loop always advances.
    const auto lead = static_cast<std::uint8_t>(text[pos++]);
    if (lead < 0x80)
        return lead;
    std::size_t extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        return kReplacement;
    }
    for (std::size_t i = 0; i < extra; ++i) {
        if (pos >= text.size())
            return kReplacement;
        const auto next = static_cast<std::uint8_t>(text[pos]);
        // A byte that is not a continuation is left unconsumed, so the next call reads it as a new
        // lead byte.
        if ((next & 0xC0) != 0x80)
            return kReplacement;
        cp = (cp << 6) | (next & 0x3F);
        ++pos;
    }
    // minimum rejects overlong forms: C0 80 decodes to 0, below 0x80, and becomes U+FFFD.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    return cp;
}

} // namespace

void utf8ToWide(std::string_view text, wchar_t* out, std::size_t capacity)
{
    if (capacity == 0)
        return;
    std::size_t used = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = decodeOne(text, pos);
        if constexpr (sizeof(wchar_t) == 2) {
            if (cp > 0xFFFF) {
                // capacity - 1 keeps room for the terminator, and a pair that would not fit whole
                // stops the output. Example: U+1F600 gives v = 0xF600, so D83D then DE00.
                if (used + 2 > capacity - 1)
                    break;
                const char32_t v = cp - 0x10000;
                out[used++] = static_cast<wchar_t>(0xD800 + (v >> 10));
                out[used++] = static_cast<wchar_t>(0xDC00 + (v & 0x3FF));
                continue;
            }
        }
        if (used + 1 > capacity - 1)
            break;
        out[used++] = static_cast<wchar_t>(cp);
    }
    // used never exceeds capacity - 1, so the terminator lands inside the buffer, for empty text
    // too.
    out[used] = L'\0';
}

std::string wideToUtf8(std::wstring_view text)
{
    std::string out;
    // One byte per character is only a first guess; longer encodings grow the string.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<std::uint32_t>(text[i]);
        // Pairs of surrogates (two-byte wchar_t platforms) make one character.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            const auto low = static_cast<std::uint32_t>(text[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Example: D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // A lone surrogate, or a value past U+10FFFF where wchar_t is four bytes, is written as
        // U+FFFD.
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace tessarine
