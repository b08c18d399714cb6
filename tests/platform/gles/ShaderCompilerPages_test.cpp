/*
 * Feeds hand-written lines in the format of a process's /proc memory map to
 * ShaderCompilerPages::isCompilerCode and compares each verdict with the table. A line passes only
 * as a private, read-and-execute mapping of a file whose own name starts with libLLVM, over a
 * range that parses and ascends.
 */
#include "platform/gles/ShaderCompilerPages.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {
using engine::ShaderCompilerPages;

// One table row: the mapping line handed in and the verdict expected for it. The string_view
// points at a string literal, so it stays valid for the whole run.
struct MapsLine {
    std::string_view line;
    bool compilerCode;
};

// Only the compiler's never-written code may go: its relocated data would come back without the
// loader's writes, and no other library is the driver's compiler.
constexpr MapsLine Lines[] = {
    {"7f3a10000000-7f3a14000000 r-xp 00a00000 08:01 1234 /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1", true},
    {"7f3a10000000-7f3a14000000 r-xp 00a00000 08:01 1234 /usr/lib64/libLLVM.so.17.0", true},
    {"7f3a14000000-7f3a14800000 r--p 04a00000 08:01 1234 /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1", false},
    {"7f3a14800000-7f3a14900000 rw-p 05200000 08:01 1234 /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1", false},
    {"7f3a10000000-7f3a14000000 r-xs 00a00000 08:01 1234 /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1", false},
    {"7f3a10000000-7f3a14000000 rwxp 00a00000 08:01 1234 /usr/lib/x86_64-linux-gnu/libLLVM-15.so.1", false},
    {"7f3a20000000-7f3a20100000 r-xp 00020000 08:01 99 /usr/lib/x86_64-linux-gnu/libc.so.6", false},
    {"7f3a20000000-7f3a20100000 r-xp 00020000 08:01 99 /opt/libLLVM-tools/lib/libz.so.1", false},
    {"7f3a20000000-7f3a20100000 r-xp 00000000 00:00 0 ", false},
    {"7f3a20000000-7f3a20100000 r-xp 00000000 00:00 0 [vdso]", false},
    {"7f3a20100000-7f3a20000000 r-xp 00a00000 08:01 1234 /usr/lib/libLLVM-15.so.1", false},
    {"zz-7f3a20000000 r-xp 00a00000 08:01 1234 /usr/lib/libLLVM-15.so.1", false},
    {"7f3a20000000 r-xp 00a00000 08:01 1234 /usr/lib/libLLVM-15.so.1", false},
    {"", false},
};

TEST(ShaderCompilerPages, LetsGoOfTheCompilersCodeAlone) {
    // The line is streamed into the failure message, because the loop would otherwise not show
    // which row broke.
    for (const MapsLine& line : Lines)
        EXPECT_EQ(ShaderCompilerPages::isCompilerCode(line.line), line.compilerCode) << line.line;
}

}  // namespace
