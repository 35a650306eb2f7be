#ifndef FRAMEDAMAGEROWS_H
#define FRAMEDAMAGEROWS_H

#include "DamagedRecording.h"

#include <QtTest>

// A test's data table of the frame damages: one row each, its column
// "damage" the index into DamagedRecording::FrameDamages.
inline void AddFrameDamageRows()
{
    QTest::addColumn<int>("damage");
    for (int i = 0; i < DamagedRecording::FrameDamages().size(); ++i)
        QTest::newRow(DamagedRecording::FrameDamages()[i].name) << i;
}

#endif
