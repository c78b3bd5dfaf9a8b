#pragma once
// What libtessitype-core.so and libtessitype-pictures.so offer their users. Both are built with
// hidden visibility, so only what is marked here is exported: a public header wraps its
// declarations in TESSITYPE_EXPORT_BEGIN ... TESSITYPE_EXPORT_END (after its #include lines,
// so that other libraries' headers keep their own visibility), and an internal header marks
// the odd declaration another library or module needs with TESSITYPE_EXPORT. Types whose
// exceptions or objects cross from one library into another (Error) must be exported, so that
// every library sees one type_info.

#define TESSITYPE_EXPORT __attribute__((visibility("default")))
#define TESSITYPE_EXPORT_BEGIN _Pragma("GCC visibility push(default)")
#define TESSITYPE_EXPORT_END _Pragma("GCC visibility pop")
