/*
 * Computes a table-driven 16-bit CRC over a byte array, appends it high byte first, and verifies
 * an array that already ends with its CRC.
 */
#include "Crc16.h"

#include <array>

namespace {
constexpr quint16 kPolynomial = 0x1021;

constexpr std::array<quint16, 256> MakeTable()
{
    std::array<quint16, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        quint16 crc = quint16(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ kPolynomial) : quint16(crc << 1);
        table[size_t(byte)] = crc;
    }
    return table;
}

// Built at compile time; each entry is the register after eight shift steps with that byte in its
// top half.
constexpr std::array<quint16, 256> kTable = MakeTable();
} // namespace

quint16 Crc16(const QByteArray &data, int n)
{
    quint16 crc = 0;
    for (int i = 0; i < n; ++i) {
        const quint8 byte = i < data.size() ? quint8(data[i]) : 0;
        // The register's top byte, mixed with the next input byte, picks the entry that stands for
        // those eight bit steps.
        crc = quint16((crc << 8) ^ kTable[size_t(((crc >> 8) ^ byte) & 0xFF)]);
    }
    return crc;
}

QByteArray AppendCrc16(QByteArray &data)
{
    const quint16 crc = Crc16(data, data.size());
    data.append(char(crc >> 8));
    data.append(char(crc & 0xFF));
    return data;
}

bool CheckCrc16(const QByteArray &data)
{
    // With zero start and no final XOR, appending the CRC high byte first makes the CRC over data
    // plus CRC zero.
    return Crc16(data, data.size()) == 0;
}
