// ASCII character classes. Only 0..127 can be in a class; every other value,
// negative ones included, is in none and is returned unchanged by the
// conversions.
#pragma once

int klib_isblank(int c);
int klib_isspace(int c);
int klib_isdigit(int c);
int klib_isxdigit(int c);
int klib_isupper(int c);
int klib_islower(int c);
int klib_isalpha(int c);
int klib_isalnum(int c);
int klib_iscntrl(int c);
int klib_isprint(int c);
int klib_isgraph(int c);
int klib_ispunct(int c);
int klib_toupper(int c);
int klib_tolower(int c);
