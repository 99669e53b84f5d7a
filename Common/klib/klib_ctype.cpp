/*
 * Classifies and converts single ASCII character codes with plain numeric range tests, without any
 * locale table.
 */
#include "klib_ctype.h"

int klib_isblank(int c)
{
    return (c == 9 || c == 32) ? 1 : 0;
}

int klib_isspace(int c)
{
    // Space, or any of the codes 9 to 13: tab, line feed, vertical tab, form feed and carriage
    // return.
    return (c == 32 || (c >= 9 && c <= 13)) ? 1 : 0;
}

int klib_isdigit(int c)
{
    return (c >= '0' && c <= '9') ? 1 : 0;
}

int klib_isxdigit(int c)
{
    return (klib_isdigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) ? 1 : 0;
}

int klib_isupper(int c)
{
    return (c >= 'A' && c <= 'Z') ? 1 : 0;
}

int klib_islower(int c)
{
    return (c >= 'a' && c <= 'z') ? 1 : 0;
}

int klib_isalpha(int c)
{
    return (klib_isupper(c) || klib_islower(c)) ? 1 : 0;
}

int klib_isalnum(int c)
{
    return (klib_isdigit(c) || klib_isalpha(c)) ? 1 : 0;
}

int klib_iscntrl(int c)
{
    return ((c >= 0 && c <= 31) || c == 127) ? 1 : 0;
}

int klib_isprint(int c)
{
    return (c >= 32 && c <= 126) ? 1 : 0;
}

int klib_isgraph(int c)
{
    return (c >= 33 && c <= 126) ? 1 : 0;
}

int klib_ispunct(int c)
{
    // Printable non-space characters that are neither letters nor digits, such as '!' (33) or '~'
    // (126).
    return (klib_isgraph(c) && !klib_isalnum(c)) ? 1 : 0;
}

int klib_toupper(int c)
{
    // Lower-case and upper-case letters are 32 codes apart: 'a' (97) becomes 'A' (65).
    return klib_islower(c) ? c - 32 : c;
}

int klib_tolower(int c)
{
    return klib_isupper(c) ? c + 32 : c;
}
