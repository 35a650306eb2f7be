#ifndef SHORTNUMBERBLOCKS_H
#define SHORTNUMBERBLOCKS_H

#include <QtGlobal>

// Reads a beam's samples as the recording stores them, numbers of one to
// four digits each followed by a comma ("12,7,305,"), 64 bytes at a time
// with the processor's byte shuffles: where the commas fall around eight
// bytes picks, from a table, how to line those bytes' numbers up in four
// lanes, and two multiply-adds turn each lane into its number. Nearly every
// sample of a recording is such a number, and reading them digit by digit
// was most of a load's time.
//
// Anything else (a sign, a fifth digit, a leading zero, a stray byte, two
// commas in a row, the closing bracket) stops the reading in front of it,
// so the caller reads that number its own way and refuses what is no
// number.
class ShortNumberBlocks
{
public:
    // Whether this processor has the shuffles (SSSE3); without them Read
    // reads nothing.
    static bool Available();

    // Reads numbers with their commas from p onwards, at most `room` of
    // them into out, each with its comma before end; advances p past what
    // it read and returns how many. The bytes from four before p up to
    // `readable` (at or past end) may be looked at. Stops early at
    // anything but short numbers and commas, and leaves the last few
    // before `readable` and the room's end to the caller.
    static int Read(const char *&p, const char *end, const char *readable, qint16 *out, int room);
};

#endif
