#!/usr/bin/env python3
"""Writes conversion/code_page_932_table.cpp: every character of the Basic Multilingual
Plane beyond ASCII that code page 932 (Shift-JIS as Windows has it) writes, with its
bytes (one byte below 0x100: the half-width katakana), in the order of the characters, from Python's own cp932 codec.

    python3 tools/make_code_page_932_table.py > conversion/code_page_932_table.cpp
    clang-format -i conversion/code_page_932_table.cpp
"""
rows = []
for code in range(0x80, 0x10000):
    if 0xD800 <= code < 0xE000:
        continue
    try:
        encoded = chr(code).encode("cp932")
    except UnicodeEncodeError:
        continue
    rows.append((code, int.from_bytes(encoded, "big")))

print("// Written by tools/make_code_page_932_table.py from Python's cp932 codec; do not edit.")
print('#include "conversion/code_page_932_table.h"')
print()
print("namespace quelix {")
print()
print(f"const std::array<CodePage932Pair, {len(rows)}> kCodePage932Pairs = {{{{")
line = "   "
for code, sjis in rows:
    item = f" {{0x{code:04X}, 0x{sjis:04X}}},"
    if len(line) + len(item) > 118:
        print(line)
        line = "   "
    line += item
print(line)
print("}};")
print()
print("} // namespace quelix")
