#include "ShortNumberBlocks.h"

#include <algorithm>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define SHORT_NUMBER_BLOCKS_X86 1
#include <immintrin.h>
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

// Byte tables of the permuting reader: byte j of a block; the number whose
// lane byte j is (j / 4); where lane byte j stands before its number's
// comma (j % 4 - 4); the byte before (j - 1).
struct PermuteTables
{
    alignas(64) qint8 place[64];
    alignas(64) qint8 laneNumber[64];
    alignas(64) qint8 fromComma[64];
    alignas(64) qint8 previous[64];
};

constexpr PermuteTables MakePermuteTables()
{
    PermuteTables t{};
    for (int j = 0; j < 64; ++j) {
        t.place[j] = static_cast<qint8>(j);
        t.laneNumber[j] = static_cast<qint8>(j / 4);
        t.fromComma[j] = static_cast<qint8>(j % 4 - 4);
        t.previous[j] = static_cast<qint8>(j > 0 ? j - 1 : 0);
    }
    return t;
}

constexpr PermuteTables kPermute = MakePermuteTables();

#define SHORT_NUMBER_BLOCKS_PERMUTES \
    "avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,bmi,bmi2,lzcnt,popcnt"

// GCC 12 takes the undefined register inside the permute intrinsics for an
// uninitialised variable.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// Sixteen numbers into out, the first of them number `first` among those
// whose comma the block holds. Places count over the block before (0 …
// 63) and this one (64 … 127): each lane takes the four bytes before its
// number's comma, those before the number's first digit made zero, and two
// multiply-adds make the lane's number.
__attribute__((target(SHORT_NUMBER_BLOCKS_PERMUTES))) inline void
StoreSixteen(__m512i before, __m512i digits, __m512i commaPlaces, __m512i startPlaces, int first, int count,
             qint16 *out)
{
    const __m512i lanes = _mm512_add_epi8(_mm512_load_si512(kPermute.laneNumber), _mm512_set1_epi8(char(first)));
    const __m512i ends = _mm512_permutexvar_epi8(lanes, commaPlaces);
    const __m512i starts = _mm512_permutexvar_epi8(lanes, startPlaces);
    const __m512i from = _mm512_add_epi8(ends, _mm512_load_si512(kPermute.fromComma));
    const __mmask64 own = _mm512_cmpge_epi8_mask(from, starts);
    const __m512i lined = _mm512_maskz_permutex2var_epi8(own, before, from, digits);
    const __m512i pairs = _mm512_maddubs_epi16(lined, _mm512_set1_epi16(0x010a));
    const __m512i numbers = _mm512_madd_epi16(pairs, _mm512_set1_epi32(0x00010064));
    _mm256_mask_storeu_epi16(out, __mmask16((1u << count) - 1), _mm512_cvtepi32_epi16(numbers));
}

// Blocks follow each other from p on, each read whole from the places of
// its commas (packed into one register), so no block waits for where the
// one before ended. A number whose comma a block holds may have begun in
// the block before, whose bytes and masks are kept. The block's mask loads
// nothing at or past end, and nothing before p is looked at.
__attribute__((target(SHORT_NUMBER_BLOCKS_PERMUTES))) int ReadWithPermutes(const char *&p, const char *end,
                                                                           qint16 *out, int room)
{
    const __m512i place = _mm512_load_si512(kPermute.place);
    const __m512i previous = _mm512_load_si512(kPermute.previous);
    // The number at p begins there, as if a comma stood before it.
    __m512i before = _mm512_setzero_si512();
    quint64 commasBefore = quint64(1) << 63;
    quint64 digitsBefore = 0;
    quint64 zerosBefore = 0;
    const char *block = p;
    const char *next = p;  // after the last comma read
    int n = 0;
    while (n < room && end > block) {
        const quint64 inText = end - block >= kBlock ? ~quint64(0) : (quint64(1) << (end - block)) - 1;
        const __m512i bytes = _mm512_maskz_loadu_epi8(inText, block);
        const __m512i digits = _mm512_sub_epi8(bytes, _mm512_set1_epi8('0'));
        const quint64 commas = _mm512_mask_cmpeq_epi8_mask(inText, bytes, _mm512_set1_epi8(','));
        const quint64 isDigit = _mm512_mask_cmple_epu8_mask(inText, digits, _mm512_set1_epi8(9));
        const quint64 zeros = _mm512_mask_cmpeq_epi8_mask(inText, bytes, _mm512_set1_epi8('0'));
        // Where the reading stops: a byte neither digit nor comma (the end
        // of the text among them), an empty number, a fifth digit in a row,
        // a number of two digits or more beginning with '0'; each across
        // the start of the block as well.
        const quint64 starts = (commas << 1) | (commasBefore >> 63);
        const quint64 fiveDigits = isDigit & ((isDigit << 1) | (digitsBefore >> 63))
                                   & ((isDigit << 2) | (digitsBefore >> 62)) & ((isDigit << 3) | (digitsBefore >> 61))
                                   & ((isDigit << 4) | (digitsBefore >> 60));
        const quint64 zeroStartsBefore = (zerosBefore >> 63) & (commasBefore >> 62) & 1;
        const quint64 stops = ~(isDigit | commas) | (commas & starts) | fiveDigits
                              | (zeros & starts & (isDigit >> 1)) | (zeroStartsBefore & isDigit);
        // The numbers whose comma stands before the first stop are read.
        quint64 read = commas & ((stops & (~stops + 1)) - 1);
        if (!read)
            break;
        int count = __builtin_popcountll(read);
        const bool last = stops != 0 || count >= room - n;
        if (count > room - n) {
            count = room - n;
            read = _pdep_u64((quint64(1) << count) - 1, read);
        }
        const __m512i commaPlaces = _mm512_add_epi8(_mm512_maskz_compress_epi8(read, place), _mm512_set1_epi8(64));
        // A number begins after the comma before it; the first after the
        // last comma of the block before.
        const int firstStart = 64 - __builtin_clzll(commasBefore);
        const __m512i startPlaces = _mm512_mask_add_epi8(_mm512_set1_epi8(char(firstStart)), ~quint64(1),
                                                         _mm512_permutexvar_epi8(previous, commaPlaces),
                                                         _mm512_set1_epi8(1));
        // The second sixteen are stored (or none of them) without a branch:
        // a block holds about sixteen numbers, either side as often.
        StoreSixteen(before, digits, commaPlaces, startPlaces, 0, std::min(count, 16), out + n);
        StoreSixteen(before, digits, commaPlaces, startPlaces, 16, std::max(count - 16, 0), out + n + 16);
        n += count;
        next = block + (64 - __builtin_clzll(read));
        if (last)
            break;
        before = digits;
        commasBefore = commas;
        digitsBefore = isDigit;
        zerosBefore = zeros;
        block += kBlock;
    }
    p = next;
    return n;
}

#pragma GCC diagnostic pop
#endif

} // namespace

ShortNumberBlocks::Way ShortNumberBlocks::Best()
{
    static const Way best = Has(Permutes) ? Permutes : Has(Shuffles) ? Shuffles : None;
    return best;
}

bool ShortNumberBlocks::Has(Way way)
{
#ifdef SHORT_NUMBER_BLOCKS_X86
    static const bool shuffles = __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
    static const bool permutes = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
                                 && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi")
                                 && __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi")
                                 && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
    switch (way) {
    case Shuffles:
        return shuffles;
    case Permutes:
        return permutes;
    case None:
        break;
    }
#else
    Q_UNUSED(way)
#endif
    return false;
}

int ShortNumberBlocks::Read(const char *&p, const char *end, const char *readable, qint16 *out, int room, Way way)
{
#ifdef SHORT_NUMBER_BLOCKS_X86
    if (way == Permutes && Has(Permutes))
        return ReadWithPermutes(p, end, out, room);
    if (way == Shuffles && Has(Shuffles))
        return ReadWithShuffles(p, end, readable, out, room);
#else
    Q_UNUSED(p)
    Q_UNUSED(end)
    Q_UNUSED(out)
    Q_UNUSED(way)
#endif
    Q_UNUSED(readable)
    Q_UNUSED(room)
    return 0;
}
