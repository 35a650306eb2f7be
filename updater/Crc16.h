#pragma once

#include <QByteArray>

// CRC-16/XMODEM: polynomial 0x1021, initial value 0, not reflected, no final
// XOR. The head checks it over the whole packet, start byte and block-number
// bytes included.

// Over the first n bytes; positions at or past the array's end count as 0x00.
quint16 Crc16(const QByteArray &data, int n);
// Appends the CRC of the whole array, high byte first, and returns the result.
QByteArray AppendCrc16(QByteArray &data);
// True when the CRC over the array with its two trailing CRC bytes is 0.
bool CheckCrc16(const QByteArray &data);
