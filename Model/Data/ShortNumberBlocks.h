#ifndef SHORTNUMBERBLOCKS_H
#define SHORTNUMBERBLOCKS_H

#include <QtGlobal>

// Reads a beam's samples as the recording stores them, numbers of one to
// four digits each followed by a comma ("12,7,305,"), 64 bytes at a time
// with the processor's byte shuffles, and two multiply-adds turn each lane
// of four digits into its number. Nearly every sample of a recording is
// such a number, and reading them digit by digit was most of a load's time.
// Two ways line the numbers up in lanes:
// - Shuffles (SSSE3): where the commas fall around eight bytes picks, from
//   a table, how to line those bytes' numbers up in four lanes;
// - Permutes (AVX-512 with VBMI2): the commas' places are packed into one
//   register, and from them a permute of the whole block lines up sixteen
//   numbers at once, with no table.
//
// Anything else (a sign, a fifth digit, a leading zero, a stray byte, two
// commas in a row, the closing bracket) stops the reading in front of it,
// so the caller reads that number its own way and refuses what is no
// number.
class ShortNumberBlocks
{
public:
    enum Way { None, Shuffles, Permutes };

    // The fastest way this processor has; None reads nothing.
    static Way Best();
    // Whether this processor can read the given way.
    static bool Has(Way way);

    // Reads numbers with their commas from p onwards, at most `room` of
    // them into out, each with its comma before end; advances p past what
    // it read and returns how many. The bytes from four before p up to
    // `readable` (at or past end) may be looked at. Stops early at
    // anything but short numbers and commas, and leaves the last few
    // before `readable` and the room's end to the caller. A way this
    // processor lacks reads nothing.
    static int Read(const char *&p, const char *end, const char *readable, qint16 *out, int room, Way way = Best());
};

#endif
