#!/usr/bin/env python3
"""The resources of every .exe of the release folder, as wrestool (icoutils)
lists and extracts them: each has its version information, with the kit's
version in the fixed numbers and the texts, and the name and the copyright
line that the console programs' --version prints under Wine; travin.exe has
its icon in the sizes Windows looks up.

    exe_resources.py WINE_RUN RELEASE_FOLDER
"""
import os
import re
import struct
import subprocess
import sys
import tempfile

ICON_SIZES = {16, 24, 32, 48, 256}
FIXED_INFO_SIGNATURE = 0xFEEF04BD
CONSOLE_SUBSYSTEM = 3

failures = []


def fail(message):
    failures.append(message)


def version_nodes(data, offset=0):
    """The VS_VERSIONINFO tree from offset: (key, value bytes, is_text, children)."""
    length, value_length, is_text = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_end = offset + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[offset + 6:key_end].decode("utf-16-le")
    value_start = (key_end + 2 + 3) & ~3
    value_size = value_length * 2 if is_text else value_length
    value = data[value_start:value_start + value_size]
    children = []
    child = (value_start + value_size + 3) & ~3
    while child < end:
        node = version_nodes(data, child)
        children.append(node)
        child = (child + struct.unpack_from("<H", data, child)[0] + 3) & ~3
    return key, value, is_text, children


def four_numbers(most, least):
    """A version of the fixed file information as its four numbers."""
    return most >> 16, most & 0xFFFF, least >> 16, least & 0xFFFF


def version_info(exe):
    """The fixed numbers (file, product) and the texts of exe's version resource."""
    raw = subprocess.run(["wrestool", "-x", "--raw", "--type=16", exe], capture_output=True,
                         check=True).stdout
    key, fixed, _, children = version_nodes(raw)
    if key != "VS_VERSION_INFO" or len(fixed) < 52:
        raise ValueError(f"{exe}: no VS_VERSION_INFO")
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    if signature != FIXED_INFO_SIGNATURE:
        raise ValueError(f"{exe}: the fixed file information has no signature")
    texts = {}
    for block, _, _, tables in children:
        if block == "StringFileInfo":
            for _, _, _, strings in tables:
                for name, value, _, _ in strings:
                    texts[name] = value.decode("utf-16-le").rstrip("\0")
    return four_numbers(file_ms, file_ls), four_numbers(product_ms, product_ls), texts


def subsystem(exe):
    with open(exe, "rb") as f:
        header = f.read(4096)
    pe = struct.unpack_from("<I", header, 0x3C)[0]
    return struct.unpack_from("<H", header, pe + 4 + 20 + 68)[0]


def main():
    wine_run, folder = sys.argv[1:3]
    exes = sorted(os.path.join(folder, name) for name in os.listdir(folder)
                  if name.endswith(".exe"))
    if not any(exe.endswith("travin.exe") for exe in exes):
        fail(f"no travin.exe in {folder}")

    # What --version states, from each console program.
    stated = set()
    for exe in exes:
        if subsystem(exe) != CONSOLE_SUBSYSTEM:
            continue
        lines = subprocess.run([wine_run, exe, "--version"], capture_output=True, text=True,
                               stdin=subprocess.DEVNULL, check=True).stdout.splitlines()
        lines = [line.rstrip("\r") for line in lines]
        match = re.fullmatch(r"\S+ \((.+)\) (\S+)", lines[0])
        if not match or len(lines) < 2:
            fail(f"{exe} --version says {lines}")
            continue
        stated.add((match[1], match[2], lines[1]))
    if len(stated) != 1:
        fail(f"the programs' --version differ or none ran: {stated}")
        return
    (name, version, copyright_line), = stated
    numbers = tuple(int(part) for part in version.split(".")) + (0,)

    for exe in exes:
        listing = subprocess.run(["wrestool", "-l", exe], capture_output=True, text=True,
                                 check=True).stdout
        base = os.path.basename(exe)
        if "type=version" not in listing:
            fail(f"{base} has no version information:\n{listing}")
            continue
        file_numbers, product_numbers, texts = version_info(exe)
        expected = {
            "FileVersion": version, "ProductVersion": version, "ProductName": name,
            "LegalCopyright": copyright_line, "OriginalFilename": base,
            "InternalName": base[:-len(".exe")],
        }
        for key, value in expected.items():
            if texts.get(key) != value:
                fail(f"{base}: {key} is {texts.get(key)!r}, not {value!r}")
        for key in ("CompanyName", "FileDescription"):
            if not texts.get(key):
                fail(f"{base} has no {key}")
        if file_numbers != numbers or product_numbers != numbers:
            fail(f"{base}: the fixed versions are {file_numbers} and {product_numbers}, "
                 f"not {numbers}")
        if base == "travin.exe":
            if "type=group_icon" not in listing:
                fail(f"travin.exe has no icon:\n{listing}")
                continue
            with tempfile.TemporaryDirectory() as scratch:
                subprocess.run(["wrestool", "-x", "--type=14", f"--output={scratch}", exe],
                               check=True)
                icons = os.listdir(scratch)
                sizes = set()
                for icon in icons:
                    images = subprocess.run(["icotool", "-l", os.path.join(scratch, icon)],
                                            capture_output=True, text=True, check=True).stdout
                    sizes |= {int(width) for width in re.findall(r"--width=(\d+)", images)}
            if len(icons) != 1 or sizes != ICON_SIZES:
                fail(f"travin.exe's icons: {icons}, of sizes {sorted(sizes)}, "
                     f"not one of {sorted(ICON_SIZES)}")


main()
for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
sys.exit(1 if failures else 0)
