"""Writes a Windows icon file with uncompressed entries for the small sizes (which every
Windows version reads) and a PNG-compressed 256 px entry (read from Vista on)."""
import io
import struct

from PIL import Image


def _and_mask(alpha):
    """1 bpp mask, bottom-up, rows padded to 32 bits: 1 where the pixel is see-through."""
    w, h = alpha.size
    row_bytes = (w + 31) // 32 * 4
    out = bytearray()
    for y in reversed(range(h)):
        row = bytearray(row_bytes)
        for x in range(w):
            if alpha.getpixel((x, y)) < 128:
                row[x // 8] |= 0x80 >> (x % 8)
        out += row
    return bytes(out)


def _info_header(w, h, bpp, colours=0):
    # Height counts the colour bitmap and the mask together.
    return struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, bpp, 0, 0, 0, 0, colours, 0)


def _dib_32(img):
    w, h = img.size
    pixels = bytearray()
    for y in reversed(range(h)):
        for x in range(w):
            r, g, b, a = img.getpixel((x, y))
            pixels += bytes((b, g, r, a))
    return _info_header(w, h, 32) + bytes(pixels) + _and_mask(img.getchannel("A"))


def _dib_8(img):
    """256-colour entry for systems without alpha icons; see-through pixels come from the
    mask and are black in the colour bitmap."""
    w, h = img.size
    alpha = img.getchannel("A")
    flat = Image.new("RGB", img.size, (0, 0, 0))
    flat.paste(img.convert("RGB"), mask=alpha.point(lambda a: 255 if a >= 128 else 0))
    indexed = flat.quantize(colors=256, method=Image.Quantize.MEDIANCUT)
    palette = (indexed.getpalette() + [0] * 768)[:768]
    quad = b"".join(bytes((palette[i + 2], palette[i + 1], palette[i], 0))
                    for i in range(0, 768, 3))
    row_bytes = (w + 3) // 4 * 4
    pixels = bytearray()
    for y in reversed(range(h)):
        row = bytes(indexed.getpixel((x, y)) for x in range(w))
        pixels += row + bytes(row_bytes - w)
    return _info_header(w, h, 8, 256) + quad + bytes(pixels) + _and_mask(alpha)


def _png(img):
    buf = io.BytesIO()
    img.save(buf, format="PNG", optimize=True)
    return buf.getvalue()


def write_ico(path, images_32bpp, images_8bpp=(), png_images=()):
    """images_* are RGBA images; each becomes one entry of the icon."""
    entries = []
    for img in png_images:
        entries.append((img.size, 32, 0, _png(img)))
    for img in images_32bpp:
        entries.append((img.size, 32, 0, _dib_32(img)))
    for img in images_8bpp:
        entries.append((img.size, 8, 0, _dib_8(img)))
    header = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    directory, data = b"", b""
    for (w, h), bpp, colours, blob in entries:
        directory += struct.pack("<BBBBHHII", w % 256, h % 256, colours, 0, 1, bpp,
                                 len(blob), offset + len(data))
        data += blob
    with open(path, "wb") as f:
        f.write(header + directory + data)
