#ifndef ODDTEXTS_H
#define ODDTEXTS_H

// Texts an operator may type that GBK (the settings files' bytes) lacks or
// that XML escapes, each with the form it takes inside a record's XML text.
// Shared by the record, recording-file and settings-file tests, which put
// them through their own files and read them back.
#include <QString>
#include <QtTest>

namespace OddTexts {

inline void AddColumns()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("inXml");
}

inline void AddRows()
{
    QTest::newRow("emoji in a well id") << QString::fromUtf8("W😀1") << "W&#x1f600;1";
    QTest::newRow("Chinese beyond the basic plane") << QString::fromUtf8("𠀀井") << QString::fromUtf8("&#x20000;井");
    QTest::newRow("Chinese GBK lacks") << QString::fromUtf8("鿕") << "&#x9fd5;";
    QTest::newRow("Chinese only GBK has") << QString::fromUtf8("喆") << QString::fromUtf8("喆");
    QTest::newRow("o with stroke") << QString::fromUtf8("/home/søren/视频") << QString::fromUtf8("/home/s&#xf8;ren/视频");
    QTest::newRow("Korean") << QString::fromUtf8("한국") << "&#xd55c;&#xad6d;";
    QTest::newRow("sharp s") << QString::fromUtf8("Straße") << "Stra&#xdf;e";
    QTest::newRow("quotes") << QString::fromUtf8("O'Brien \"东\"") << QString::fromUtf8("O'Brien \"东\"");
    QTest::newRow("markup") << "<a&b>" << "&lt;a&amp;b>";
    QTest::newRow("a reference typed as text") << "&#x1f600;" << "&amp;#x1f600;";
}

} // namespace OddTexts

#endif
