/*
 * Packs a version kind, a major number, two minor digits and a letter into one 32-bit word,
 * unpacks such a word, and prints it as text. klib_makeVersionString decodes the word through
 * klib_decodeVersion, so it prints only words that pass the same range checks. Any word that
 * klib_encodeVersion accepts also decodes.
 */
#include "klib_version.h"

#include "klib_ctype.h"
#include "klib_devicelog.h"
#include "klib_printf.h"

namespace {

// Top-byte values for the two kinds: klib_encodeVersion stores kLetterV for kind 1 and kLetterR
// for kind 0, and klib_decodeVersion rejects any other top byte.
constexpr uint32_t kLetterV = 0x56;
constexpr uint32_t kLetterR = 0x52;

} // namespace

int32_t klib_encodeVersion(uint32_t* word, uint32_t kind, uint32_t major, uint32_t tens, uint32_t units,
                           char letter)
{
    // A null word is reported through klib_cfg_dbgbrk before failing; an out-of-range argument
    // fails without that call.
    if (word == nullptr) {
        klib_cfg_dbgbrk(__FILE__, __LINE__);
        return KLIB_E_GENERAL;
    }
    // Folding to lower case first lets "B" and "b" encode alike; a character that does not become
    // a lower-case letter fails the klib_islower test below.
    const int lower = klib_tolower(static_cast<unsigned char>(letter));
    // Range checks: major must fit its 8 bits and each minor digit must be 0..9, so the minor byte
    // is at most 99. On failure word is set to 0, and a zero word does not decode, because its top
    // byte is neither kind letter.
    if (kind > 1 || major > 255 || tens > 9 || units > 9 || !klib_islower(lower)) {
        *word = 0;
        return KLIB_E_GENERAL;
    }
    *word = ((kind == 1 ? kLetterV : kLetterR) << 24) | (major << 16) | ((tens * 10 + units) << 8) |
            static_cast<uint32_t>(lower - 'a');
    // Example: kind 1, major 2, tens 0, units 5 and letter 'B' give kLetterV<<24 | 2<<16 | 5<<8 |
    // 1.
    return KLIB_OK;
}

int32_t klib_decodeVersion(uint32_t* kind, uint32_t* major, uint32_t* tens, uint32_t* units, char* letter,
                           uint32_t word)
{
    const uint32_t kindLetter = word >> 24;
    const uint32_t minor = (word >> 8) & 0xFF;
    const uint32_t letterIndex = word & 0xFF;
    // Every field is validated before any out argument is written, so a failed decode leaves all
    // outputs unchanged. Major needs no check because its 8 bits cannot exceed 255.
    if ((kindLetter != kLetterV && kindLetter != kLetterR) || minor > 99 || letterIndex > 25) {
        return KLIB_E_GENERAL;
    }
    if (kind != nullptr) {
        *kind = kindLetter == kLetterV ? 1 : 0;
    }
    if (major != nullptr) {
        *major = (word >> 16) & 0xFF;
    }
    if (tens != nullptr) {
        *tens = minor / 10;
    }
    if (units != nullptr) {
        *units = minor % 10;
    }
    if (letter != nullptr) {
        *letter = static_cast<char>('a' + letterIndex);
    }
    return KLIB_OK;
}

int32_t klib_makeVersionString(char* destination, int size, uint32_t word)
{
    uint32_t kind = 0;
    uint32_t major = 0;
    uint32_t tens = 0;
    uint32_t units = 0;
    char letter = 0;
    // Zero-initialised locals are passed even though every out argument is optional, because the
    // format below needs all of them.
    if (klib_decodeVersion(&kind, &major, &tens, &units, &letter, word) != KLIB_OK) {
        klib_snprintf(destination, size, nullptr, "V?.???");
        return KLIB_E_GENERAL;
    }
    const char* form;
    // Letter index 0 ('a') prints no letter. For example, minor 5 with letter 'b' prints "V2.05b",
    // and with 'a' it prints "V2.05".
    if (letter == 'a') {
        form = kind == 1 ? "V%d.%d%d" : "R%d.%d%d";
    } else {
        form = kind == 1 ? "V%d.%d%d%c" : "R%d.%d%d%c";
    }
    const int32_t status = klib_snprintf(destination, size, nullptr, form, static_cast<int>(major),
                                         static_cast<int>(tens), static_cast<int>(units), letter);
    // A negative klib_snprintf status is passed on. Any other status becomes KLIB_OK.
    return status < 0 ? status : KLIB_OK;
}
