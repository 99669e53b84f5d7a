// The maker's portable utility library: include this for the C-style part.
// The classes (KChar.h, KUnicode.h, KVariant.h, KVariantArray.h,
// HeapRegistry.h, klib_str2KVariant.h) have their own headers.
#pragma once

#include "klib_constant.h"
#include "klib_ctype.h"
#include "klib_devicelog.h"
#include "klib_endian.h"
#include "klib_fileTag.h"
#include "klib_md5.h"
#include "klib_printf.h"
#include "klib_ringBuf.h"
#include "klib_sjis.h"
#include "klib_status.h"
#include "klib_string.h"
#include "klib_value.h"
#include "klib_version.h"
