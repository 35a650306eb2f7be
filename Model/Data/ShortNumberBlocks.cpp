#include "ShortNumberBlocks.h"

#include <algorithm>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define SHORT_NUMBER_BLOCKS_X86 1
#include <tmmintrin.h>
#endif

namespace {

// The text goes in blocks of 64 bytes, checked as a whole from bit masks
// (one bit a byte: comma, digit, '0'), then turned into numbers eight bytes
// at a time: each number is read where its comma stands, from the four
// bytes before the window on, so no number depends on where the one before
// it ended and the eight windows of a block are read side by side.
const int kBlock = 64;
const int kWindow = 8;
const int kLookBack = 4;  // a number's digits reach this far before its window
const int kWindowsPerBlock = kBlock / kWindow;

// Digit lanes of one window: lane j (four bytes) takes the digits of the
// window's j-th number, at the lane's end, so that a shorter number has
// zeros before it and every lane reads as four digits. The byte offsets
// count from kLookBack bytes before the window; 0x80 makes a zero.
struct Lanes
{
    quint8 offset[16];
};

// Indexed by where the commas are among the four bytes before the window
// and its own eight (bit k: byte k - kLookBack is a comma).
struct LaneTable
{
    Lanes byCommas[1 << (kLookBack + kWindow)];
};

constexpr Lanes LanesOf(unsigned commas)
{
    Lanes lanes{};
    for (quint8 &offset : lanes.offset)
        offset = 0x80;
    // The window's first number begins after the last comma before the
    // window, or kLookBack bytes back (a longer number is refused).
    int start = -kLookBack;
    for (int k = 0; k < kLookBack; ++k)
        if (commas & (1u << k))
            start = k - kLookBack + 1;
    int lane = 0;
    for (int comma = 0; comma < kWindow && lane < 4; ++comma) {
        if (!(commas & (1u << (kLookBack + comma))))
            continue;
        const int length = comma - start;
        // Empty and overlong numbers are refused with their block before
        // any lane is read.
        if (length >= 1 && length <= 4) {
            for (int k = 0; k < length; ++k)
                lanes.offset[4 * lane + (4 - length) + k] = static_cast<quint8>(kLookBack + start + k);
        }
        ++lane;
        start = comma + 1;
    }
    return lanes;
}

constexpr LaneTable MakeLaneTable()
{
    LaneTable table{};
    for (unsigned commas = 0; commas < (1u << (kLookBack + kWindow)); ++commas)
        table.byCommas[commas] = LanesOf(commas);
    return table;
}

constexpr LaneTable kLanes = MakeLaneTable();

#ifdef SHORT_NUMBER_BLOCKS_X86

// What a block needs of the bytes before it.
struct Carry
{
    unsigned commasBefore;  // bit k: byte k - 4 is a comma
    bool zeroLast;          // the byte before is '0'
};

struct BlockMasks
{
    quint64 commas = 0;
    quint64 digits = 0;
    quint64 zeros = 0;
};

__attribute__((target("ssse3"))) BlockMasks MasksOf(const char *block)
{
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i nine = _mm_set1_epi8(9);
    BlockMasks masks;
    for (int part = 0; part < kBlock / 16; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + 16 * part));
        const __m128i values = _mm_sub_epi8(bytes, zero);
        const int shift = 16 * part;
        masks.commas |= quint64(quint16(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, comma)))) << shift;
        masks.digits |=
            quint64(quint16(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(values, nine), values)))) << shift;
        masks.zeros |= quint64(quint16(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)))) << shift;
    }
    return masks;
}

// A block is read only when all of it (its first `valid` bytes: bit k,
// byte k) is short numbers and commas: no other byte, no two commas in a
// row, no five digits in a row, no number of two digits or more beginning
// with '0' (the text's rules for numbers; such text is left to the caller,
// which refuses it). A number cut off by the block's end is checked with
// the next block, or left to the caller. The block holds a comma.
bool WellFormed(const BlockMasks &m, const Carry &carry, quint64 valid)
{
    if ((m.digits | m.commas | ~valid) != ~quint64(0))
        return false;
    const bool commaLast = carry.commasBefore & 0x8;
    const quint64 commaBefore = (m.commas << 1) | quint64(commaLast);
    if (m.commas & commaBefore)
        return false;
    // Runs of five bytes without a comma: inside the block, and across its
    // start, where the bytes before it (at most four) join its first ones.
    const quint64 open = ~m.commas & valid;
    if (open & (open >> 1) & (open >> 2) & (open >> 3) & (open >> 4))
        return false;
    const int openBefore = __builtin_clz((carry.commasBefore << 28) | (1u << 27));
    if (openBefore + __builtin_ctzll(m.commas | ~valid) >= 5)
        return false;
    // A '0' that begins a number and has a digit after it; for the byte
    // before the block, its number begins there when the one before it
    // is a comma.
    const quint64 digitAfter = ~(m.commas >> 1) & (valid >> 1);
    if (m.zeros & commaBefore & digitAfter)
        return false;
    const bool startsBefore = carry.commasBefore & 0x4;
    return !(carry.zeroLast && startsBefore && !(m.commas & 1));
}

// Keeps the first `count` commas of a mask.
quint64 FirstCommas(quint64 commas, int count)
{
    quint64 kept = 0;
    for (int k = 0; k < count && commas; ++k) {
        kept |= commas & (~commas + 1);
        commas &= commas - 1;
    }
    return kept;
}

__attribute__((target("ssse3,popcnt"))) int ReadWithShuffles(const char *&p, const char *end, const char *readable,
                                                             qint16 *out, int room)
{
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i tensAndOnes = _mm_setr_epi8(10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1);
    const __m128i hundredsAndOnes = _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1);
    // Every window writes four lanes, whatever its count: near the room's
    // end a block's numbers go here first.
    qint16 spare[kBlock / 2 + 4];
    // The first number begins at p, as if a comma stood before it.
    Carry carry{0x8, false};
    const char *block = p;
    const char *next = p;  // after the last comma read
    int n = 0;
    // The last window's load reaches kLookBack bytes past the block.
    while (end > block && readable - block >= kBlock + kLookBack && n < room) {
        quint64 valid = end - block >= kBlock ? ~quint64(0) : (quint64(1) << (end - block)) - 1;
        BlockMasks masks = MasksOf(block);
        // The block is read up to its first byte that is neither digit nor
        // comma: the bracket after the last sample, a sign, a stray byte.
        const quint64 other = ~(masks.digits | masks.commas) & valid;
        if (other)
            valid &= (other & (~other + 1)) - 1;
        masks.commas &= valid;
        masks.zeros &= valid;
        if (!masks.commas || !WellFormed(masks, carry, valid))
            break;
        // A block holds at most 32 numbers; past the room they stay unread.
        int count = __builtin_popcountll(masks.commas);
        const bool last = valid != ~quint64(0) || count >= room - n;
        if (count > room - n) {
            masks.commas = FirstCommas(masks.commas, room - n);
            count = room - n;
        }
        // The last window writes its four lanes from the count on at most.
        qint16 *to = room - n >= count + 4 ? out + n : spare;
        // Commas from four bytes before the block: bit k, byte k - 4.
        const quint64 commasFront = (masks.commas << kLookBack) | carry.commasBefore;
        const quint64 commasBack = masks.commas >> (kBlock - kLookBack);
        int at = 0;
#pragma GCC unroll 8
        for (int w = 0; w < kWindowsPerBlock; ++w) {
            const int shift = kWindow * w;
            const unsigned layout =
                static_cast<unsigned>(shift + 12 <= 64 ? commasFront >> shift
                                                       : (commasFront >> shift) | (commasBack << (64 - shift)))
                & 0xfff;
            const unsigned windowCommas = layout >> kLookBack;
            const __m128i values = _mm_sub_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + kWindow * w - kLookBack)), zero);
            const Lanes &lanes = kLanes.byCommas[layout];
            const __m128i digits =
                _mm_shuffle_epi8(values, _mm_loadu_si128(reinterpret_cast<const __m128i *>(lanes.offset)));
            // (d0 * 10 + d1) * 100 + (d2 * 10 + d3) in each lane: at most
            // 9999, so narrowing to 16 bits keeps every value.
            const __m128i numbers = _mm_madd_epi16(_mm_maddubs_epi16(digits, tensAndOnes), hundredsAndOnes);
            // Lanes past the window's numbers hold nothing; the next
            // window writes over them.
            _mm_storel_epi64(reinterpret_cast<__m128i *>(to + at), _mm_packs_epi32(numbers, numbers));
            at += __builtin_popcount(windowCommas);
        }
        if (to == spare)
            std::copy(spare, spare + count, out + n);
        n += count;
        next = block + (63 - __builtin_clzll(masks.commas)) + 1;
        if (last)
            break;
        carry.commasBefore = static_cast<unsigned>(masks.commas >> (kBlock - kLookBack));
        carry.zeroLast = masks.zeros >> 63;
        block += kBlock;
    }
    p = next;
    return n;
}
#endif

} // namespace

bool ShortNumberBlocks::Available()
{
#ifdef SHORT_NUMBER_BLOCKS_X86
    static const bool available = __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
    return available;
#else
    return false;
#endif
}

int ShortNumberBlocks::Read(const char *&p, const char *end, const char *readable, qint16 *out, int room)
{
#ifdef SHORT_NUMBER_BLOCKS_X86
    if (Available())
        return ReadWithShuffles(p, end, readable, out, room);
#else
    Q_UNUSED(p)
    Q_UNUSED(end)
    Q_UNUSED(readable)
    Q_UNUSED(out)
    Q_UNUSED(room)
#endif
    return 0;
}
