/*
 * Writes ZIP packages in memory, field by field, so that tests can produce archives whose headers
 * disagree with their data. Package deflates each entry, writes its local header and data, and
 * records what it wrote in a Written. The central directory is then built from those records with
 * the saved offsets, and the end record closes the archive. Sizes in the headers come from
 * claimedSize and the zip64 choice, not from the data. Entries of zeros are never held whole: one
 * deflated megabyte is repeated and its CRC combined, so gigabyte claims cost only kilobytes.
 * Write stores the package in a file.
 */
#include "ZipFixture.h"

#include <QFile>

#include <vector>

#include <zlib.h>

namespace {

// All ones in a 32-bit size field means the real size is in the zip64 extra field. It is also the
// threshold past which a claimed size forces zip64.
const quint32 kMarker32 = 0xFFFFFFFFu;
// Compression method 8 is deflate in the ZIP format; every entry here uses it.
const quint16 kDeflate = 8;
// Version needed to extract: 45 (4.5) for zip64 sizes, 20 (2.0) for plain deflate.
const quint16 kZip64Version = 45;
const quint16 kPlainVersion = 20;

// Little-endian, as every ZIP field is: 0x1234 is written as 34 12. Bits above 16 are dropped.
void put16(QByteArray &out, quint32 value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

void put32(QByteArray &out, quint32 value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

void put64(QByteArray &out, quint64 value)
{
    put32(out, quint32(value & 0xffffffffu));
    put32(out, quint32(value >> 32));
}

// Bitwise reflected CRC-32 with the ZIP polynomial, inverted at the start and at the end. 0u -
// (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is applied
// without a branch.
quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A raw deflate stream: qCompress writes a 4-byte length and a zlib stream,
// whose 2-byte header and 4-byte checksum a ZIP entry does not carry.
QByteArray deflated(const QByteArray &data)
{
    const QByteArray zlib = qCompress(data, 9);
    // For a 100-byte qCompress result, mid(6, 90) drops the 4-byte length and the 2-byte header
    // and stops before the 4-byte checksum.
    return zlib.mid(6, zlib.size() - 10);
}

// Raw deflate of a run of zeros, a megabyte at a time: each megabyte is
// compressed once, flushed whole so that it refers to nothing before it,
// and repeated; the rest closes the stream.
QByteArray rawDeflate(const QByteArray &data, int flush)
{
    // windowBits -15 gives a raw stream with no zlib header or checksum. The buffer is
    // deflateBound plus slack, so a single deflate call with any flush fits its whole output, and
    // total_out then trims it.
    z_stream stream = {};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))) + 16, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, flush);
    out.truncate(int(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// One mebibyte, the unit deflatedZeros and crc32OfZeros repeat.
const int kZeroChunk = 1 << 20;

// Z_FULL_FLUSH leaves each copy byte-aligned and independent of what came before, so copies of the
// same bytes can be joined. The tail is a fresh stream finished with Z_FINISH, which carries the
// final block. For 2.5 MiB this gives two copies plus a 512 KiB tail; an exact multiple gives an
// empty tail that still ends the stream.
QByteArray deflatedZeros(qint64 count)
{
    const QByteArray zeros(kZeroChunk, '\0');
    const QByteArray chunk = rawDeflate(zeros, Z_FULL_FLUSH);
    QByteArray out;
    for (qint64 left = count; left >= kZeroChunk; left -= kZeroChunk)
        out += chunk;
    return out + rawDeflate(QByteArray(int(count % kZeroChunk), '\0'), Z_FINISH);
}

// zlib's crc32_combine merges the CRC of each further mebibyte without the bytes being present.
// The three-argument ::crc32 calls are zlib's, told apart from the byte-array helper above by
// their arguments. For 3 MiB + 5 bytes there are three merges, then one of a 5-byte CRC.
quint32 crc32OfZeros(qint64 count)
{
    const QByteArray zeros(kZeroChunk, '\0');
    const uLong chunk = ::crc32(0, reinterpret_cast<const Bytef *>(zeros.constData()), uInt(kZeroChunk));
    // crc32(0, nullptr, 0) is zlib's starting value, so the first combine simply yields the first
    // chunk's CRC.
    uLong crc = ::crc32(0, nullptr, 0);
    for (qint64 left = count; left >= kZeroChunk; left -= kZeroChunk)
        crc = crc32_combine(crc, chunk, kZeroChunk);
    const int rest = int(count % kZeroChunk);
    return quint32(crc32_combine(crc, ::crc32(0, reinterpret_cast<const Bytef *>(zeros.constData()), uInt(rest)), rest));
}

// What Package wrote for one entry, kept so the central directory can repeat the same fields.
struct Written
{
    quint32 crc = 0;
    // compressed is the full deflated size even when keptBytes writes fewer bytes, so a cut entry
    // still claims all of them.
    quint64 compressed = 0;
    quint64 claimed = 0;
    bool zip64 = false;
    // Offset of the entry's local header from the start of the package, in 32 bits.
    quint32 offset = 0;
};

// Compressed size then uncompressed size, the order both header kinds use; with zip64 both become
// the marker.
QByteArray sizeFields(const Written &w)
{
    QByteArray out;
    put32(out, w.zip64 ? kMarker32 : quint32(w.compressed));
    put32(out, w.zip64 ? kMarker32 : quint32(w.claimed));
    return out;
}

// Tag 0x0001 with a 16-byte payload: the uncompressed size first, then the compressed size, the
// order the zip64 extra field requires. No offset is added, because offsets stay in their 32-bit
// fields.
QByteArray zip64Extra(const Written &w)
{
    QByteArray extra;
    if (!w.zip64)
        return extra;
    put16(extra, 0x0001);
    put16(extra, 16);
    put64(extra, w.claimed);
    put64(extra, w.compressed);
    return extra;
}

} // namespace

QByteArray ZipFixture::Package(const QVector<Entry> &entries)
{
    QByteArray out;
    std::vector<Written> written;
    for (const Entry &entry : entries) {
        Written w;
        const bool zeros = entry.zeros > 0;
        // Data entries are deflated whole, and zero entries are built from repeated chunks.
        const QByteArray packed = zeros ? deflatedZeros(entry.zeros) : deflated(entry.data);
        w.crc = zeros ? crc32OfZeros(entry.zeros) : crc32(entry.data);
        w.compressed = quint64(packed.size());
        const qint64 size = zeros ? entry.zeros : entry.data.size();
        // claimedSize -1 means the real size. Any other value goes into the headers while the data
        // stays as it is, which is how an entry claims more than it holds.
        w.claimed = entry.claimedSize < 0 ? quint64(size) : quint64(entry.claimedSize);
        // A claim of 0xFFFFFFFF or more cannot fit 32 bits, so zip64 is forced: a 4 GiB claim uses
        // the extra field even with Entry.zip64 false.
        w.zip64 = entry.zip64 || w.claimed >= kMarker32;
        w.offset = quint32(out.size());
        const QByteArray name = entry.name.toUtf8();
        const QByteArray extra = zip64Extra(w);
        put32(out, 0x04034b50);
        put16(out, w.zip64 ? kZip64Version : kPlainVersion);
        // Flags 0 means no data descriptor follows, so the CRC and sizes in this header are the
        // only ones a reader gets.
        put16(out, 0);  // flags
        put16(out, kDeflate);
        put16(out, 0);  // time
        put16(out, 0x21);  // date: 1980-01-01
        put32(out, w.crc);
        out += sizeFields(w);
        put16(out, quint32(name.size()));
        put16(out, quint32(extra.size()));
        out += name + extra;
        // keptBytes 40 writes 40 compressed bytes while the header still gives the full compressed
        // size, so a reader runs into the next header.
        out += entry.keptBytes < 0 ? packed : packed.left(entry.keptBytes);
        written.push_back(w);
    }
    // Local headers and data come first; the directory starts right after the last entry's data.
    const quint32 directoryOffset = quint32(out.size());
    for (int i = 0; i < entries.size(); ++i) {
        const Written &w = written[size_t(i)];
        const QByteArray name = entries[i].name.toUtf8();
        const QByteArray extra = zip64Extra(w);
        put32(out, 0x02014b50);
        // "Made by" is 45 for every entry; "needed to extract" follows the entry's zip64 choice as
        // in its local header.
        put16(out, kZip64Version);  // made by
        put16(out, w.zip64 ? kZip64Version : kPlainVersion);
        put16(out, 0);
        put16(out, kDeflate);
        put16(out, 0);
        put16(out, 0x21);
        put32(out, w.crc);
        out += sizeFields(w);
        put16(out, quint32(name.size()));
        put16(out, quint32(extra.size()));
        put16(out, 0);  // comment
        put16(out, 0);  // disk
        put16(out, 0);  // internal attributes
        put32(out, 0);  // external attributes
        // Lets a reader find the local header from the directory.
        put32(out, w.offset);
        out += name + extra;
    }
    const quint32 directorySize = quint32(out.size()) - directoryOffset;
    // End of central directory record: disk numbers 0, then this disk's entry count and the total
    // (the same), directory size and offset, and an empty comment.
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint32(entries.size()));
    put16(out, quint32(entries.size()));
    put32(out, directorySize);
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

// Package is built before the file is opened, and success needs both the open and a write of every
// byte.
bool ZipFixture::Write(const QString &path, const QVector<Entry> &entries)
{
    QFile file(path);
    const QByteArray bytes = Package(entries);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
