#pragma once

// xcb's XKB requests, for C++.

// WORKAROUND: xcb/xkb.h names a field `explicit`, a C++ keyword (libxcb 1.15); the rename, and
// the pragmas that keep clang from warning of it, can go once the header compiles as C++.
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#ifdef __clang__
#pragma clang diagnostic pop
#endif
