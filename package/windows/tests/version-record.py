#!/usr/bin/python3
# Reads the version record back out of the built zelqorin.exe with icoutils' wrestool and checks it field by field against the program's definitions; prints it.
import struct
import subprocess
import sys

from zelqorin_session.checks import Checks

exe, version, name, comment = sys.argv[1:5]


def blocks(data, offset, end):
    """The VS_VERSIONINFO-style blocks from offset to end: (key, value bytes, is text, children)."""
    while offset < end:
        length, value_length, kind = struct.unpack_from("<HHH", data, offset)
        if length == 0:
            break
        key_end = offset + 6
        while data[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = data[offset + 6:key_end].decode("utf-16-le")
        value_at = (key_end + 2 + 3) & ~3
        value_size = value_length * 2 if kind == 1 else value_length
        value = data[value_at:value_at + value_size]
        children_at = (value_at + value_size + 3) & ~3
        yield key, value, kind == 1, list(blocks(data, children_at, offset + length))
        offset = (offset + length + 3) & ~3


record = subprocess.run(["wrestool", "--extract", "--raw", "--type=16", exe], check=True, capture_output=True).stdout
if not record:
    sys.exit(f"version-record: {exe} carries no version record")
[(root, fixed, _, children)] = list(blocks(record, 0, len(record)))
checks = Checks("version-record")
if root != "VS_VERSION_INFO":
    checks.fail(f"the record is named {root!r}")
signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIIIII", fixed)
major, minor = (int(part) for part in version.split("."))
numbers = ((major << 16) | minor, 0)
print(f"FILEVERSION {file_ms >> 16}.{file_ms & 0xffff}.{file_ls >> 16}.{file_ls & 0xffff}, "
      f"PRODUCTVERSION {product_ms >> 16}.{product_ms & 0xffff}.{product_ls >> 16}.{product_ls & 0xffff}")
if signature != 0xFEEF04BD or (file_ms, file_ls) != numbers or (product_ms, product_ls) != numbers:
    checks.fail("the fixed file and product versions are not " + version)

strings, translations = {}, []
for key, value, _, tables in children:
    if key == "StringFileInfo":
        for language, _, _, entries in tables:
            for field, text, _, _ in entries:
                strings[(language, field)] = text.decode("utf-16-le").rstrip("\0")
    elif key == "VarFileInfo":
        for _, pairs, _, _ in tables:
            translations += [struct.unpack_from("<HH", pairs, i) for i in range(0, len(pairs), 4)]
for (language, field), text in sorted(strings.items()):
    print(f"{language} {field}: {text}")
print("Translation:", ", ".join(f"0x{lang:04x} {page}" for lang, page in translations))

# Japanese, in Unicode: the language the record is in, and the one it says it is in.
wanted = {"FileVersion": version, "ProductVersion": version, "InternalName": name, "Comments": comment,
          "OriginalFilename": name + ".exe"}
for field, text in wanted.items():
    found = strings.get(("041104b0", field))
    if found != text:
        checks.fail(f"{field} is {found!r}, not {text!r}")
if translations != [(0x0411, 1200)]:
    checks.fail(f"the record's language and code page are {translations}, not Japanese in UTF-16")
checks.finish("the record names the program, its version and its maker, in Japanese")
