"""Reads and extends a Windows program file (PE32 or PE32+) the way the release needs it.

    add_section(data, name, payload)   the file with one more section holding payload, mapped
                                       by the loader as initialized, read-only data, the
                                       checksum made anew
    check_room(data, name)             raises PeError unless add_section can extend the file
    read_section(data, name)           a section's bytes as the loader maps them: VirtualSize
                                       bytes, the part the file does not hold as zeros
    file_version(data)                 "a.b.c.d" from the version resource, None without one
    checksum(data)                     the PE checksum the header should hold

Only a file that can take a section without moving anything is extended: the section table
needs room for one more entry before the first section's data, and nothing may follow the last
section (a signature, a symbol table or other appended data would be cut off or left outside
the image). Any other file is refused with PeError and a message that says why.
"""
import struct

SECTION_HEADER_SIZE = 40
CERTIFICATE_TABLE = 4
RESOURCE_TABLE = 2
BOUND_IMPORT_TABLE = 11
RT_VERSION = 16
SCN_INITIALIZED_DATA = 0x00000040
SCN_MEM_READ = 0x40000000


class PeError(Exception):
    pass


def align(value, alignment):
    return (value + alignment - 1) // alignment * alignment


class Image:
    """The headers of a PE file, with the offsets of the fields that adding a section changes."""

    def __init__(self, data):
        if len(data) < 0x40 or data[:2] != b"MZ":
            raise PeError("not a Windows program: no MZ header")
        self.pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[self.pe:self.pe + 4] != b"PE\0\0":
            raise PeError("not a Windows program: no PE signature")
        coff = self.pe + 4
        (_, self.section_count, _, self.symbol_table, self.symbol_count, optional_size,
         _) = struct.unpack_from("<HHIIIHH", data, coff)
        self.section_count_at = coff + 2
        self.optional = coff + 20
        magic = struct.unpack_from("<H", data, self.optional)[0]
        if magic == 0x10B:
            directories_at = self.optional + 96
        elif magic == 0x20B:
            directories_at = self.optional + 112
        else:
            raise PeError(f"unknown optional header magic {magic:#x}: neither PE32 nor PE32+")
        self.initialized_size_at = self.optional + 8
        self.section_alignment, self.file_alignment = struct.unpack_from(
            "<II", data, self.optional + 32)
        self.image_size_at = self.optional + 56
        self.headers_size = struct.unpack_from("<I", data, self.optional + 60)[0]
        self.checksum_at = self.optional + 64
        directory_count = struct.unpack_from("<I", data, directories_at - 4)[0]
        self.directories = [struct.unpack_from("<II", data, directories_at + 8 * i)
                            for i in range(directory_count)]
        self.section_table = self.optional + optional_size
        self.sections = []
        for i in range(self.section_count):
            at = self.section_table + SECTION_HEADER_SIZE * i
            name, virtual_size, address, raw_size, raw_at = struct.unpack_from(
                "<8sIIII", data, at)
            self.sections.append((name, virtual_size, address, raw_size, raw_at))

    def directory(self, index):
        return self.directories[index] if index < len(self.directories) else (0, 0)

    def find(self, name):
        key = name.encode("ascii").ljust(8, b"\0")
        return next((s for s in self.sections if s[0] == key), None)

    def file_offset(self, address):
        for _, virtual_size, start, raw_size, raw_at in self.sections:
            if start <= address < start + max(virtual_size, raw_size):
                if address - start >= raw_size:
                    return None
                return raw_at + address - start
        return None


def checksum(data):
    """The sum of the file's 16-bit words, folded to 16 bits, the checksum field left out, plus
    the file's length: what the loader and the signing tools compare with the header."""
    image = Image(data)
    padded = bytes(data) + b"\0" * (len(data) % 2)
    words = struct.unpack(f"<{len(padded) // 2}H", padded)
    skipped = image.checksum_at // 2
    total = sum(words) - words[skipped] - words[skipped + 1]
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return total + len(data)


def check_room(data, name):
    """Raises PeError unless add_section can extend the file; the new header's offset and the
    end of the last section's data otherwise."""
    image = Image(data)
    if image.directory(CERTIFICATE_TABLE)[1]:
        raise PeError("the program is signed already: add the section to an unsigned build, "
                      "then sign it")
    if image.find(name):
        raise PeError(f"the program holds a {name} section already")
    if image.symbol_table or image.symbol_count:
        raise PeError("the program carries a COFF symbol table after its sections: strip it")
    end = max((raw_at + raw_size for _, _, _, raw_size, raw_at in image.sections if raw_size),
              default=image.headers_size)
    if len(data) > end:
        raise PeError(f"the program holds {len(data) - end} bytes after its last section "
                      "(appended data): give the plain build")
    header_at = image.section_table + SECTION_HEADER_SIZE * image.section_count
    header_end = header_at + SECTION_HEADER_SIZE
    first_raw = min((raw_at for _, _, _, raw_size, raw_at in image.sections if raw_size),
                    default=image.headers_size)
    bound_at, bound_size = image.directory(BOUND_IMPORT_TABLE)
    if (header_end > min(first_raw, image.headers_size) or
            any(data[header_at:header_end]) or
            (bound_size and bound_at < header_end and header_at < bound_at + bound_size)):
        raise PeError("no room for one more section header before the first section's data")
    return header_at, end


def add_section(data, name, payload):
    header_at, end = check_room(data, name)
    image = Image(data)
    raw_at = align(end, image.file_alignment)
    raw_size = align(len(payload), image.file_alignment)
    address = align(max(start + max(virtual_size, raw_size_of)
                        for _, virtual_size, start, raw_size_of, _ in image.sections),
                    image.section_alignment)
    out = bytearray(data)
    out += b"\0" * (raw_at - len(out))
    out += payload + b"\0" * (raw_size - len(payload))
    struct.pack_into("<8sIIIIIIHHI", out, header_at, name.encode("ascii").ljust(8, b"\0"),
                     len(payload), address, raw_size, raw_at, 0, 0, 0, 0,
                     SCN_INITIALIZED_DATA | SCN_MEM_READ)
    struct.pack_into("<H", out, image.section_count_at, image.section_count + 1)
    struct.pack_into("<I", out, image.image_size_at,
                     align(address + len(payload), image.section_alignment))
    initialized = struct.unpack_from("<I", out, image.initialized_size_at)[0]
    struct.pack_into("<I", out, image.initialized_size_at, initialized + raw_size)
    struct.pack_into("<I", out, image.checksum_at, 0)
    struct.pack_into("<I", out, image.checksum_at, checksum(out))
    return bytes(out)


def read_section(data, name):
    image = Image(data)
    section = image.find(name)
    if section is None:
        return None
    _, virtual_size, _, raw_size, raw_at = section
    held = data[raw_at:raw_at + min(raw_size, virtual_size)]
    return held + b"\0" * (virtual_size - len(held))


def file_version(data):
    """The file version of the fixed part of the first version resource."""
    image = Image(data)
    root = image.directory(RESOURCE_TABLE)[0]
    base = image.file_offset(root) if root else None
    if base is None:
        return None

    def entries(at):
        named, numbered = struct.unpack_from("<HH", data, at + 12)
        return [struct.unpack_from("<II", data, at + 16 + 8 * i) for i in range(named + numbered)]

    def first_leaf(target):
        # Below the type come the name and the language; each level points at the next with
        # its high bit set, the last at a data entry.
        while target & 0x80000000:
            found = entries(base + (target & 0x7FFFFFFF))
            if not found:
                return None
            target = found[0][1]
        return target

    for ident, target in entries(base):
        if ident == RT_VERSION and target & 0x80000000:
            leaf = first_leaf(target)
            if leaf is None:
                return None
            address, size = struct.unpack_from("<II", data, base + leaf)
            at = image.file_offset(address)
            if at is None:
                return None
            block = data[at:at + size]
            fixed = block.find(struct.pack("<I", 0xFEEF04BD))
            if fixed < 0:
                return None
            most, least = struct.unpack_from("<II", block, fixed + 8)
            return f"{most >> 16}.{most & 0xFFFF}.{least >> 16}.{least & 0xFFFF}"
    return None
