/*
 * Qt Test cases for xmlHelper, which reads and writes typed values as XML text elements, and for
 * Share_Element's buffer-copy, tolerance and Roman-numeral helpers. Each data-driven case pairs a
 * _data slot that fills columns and rows with a slot that QFETCHes one row and checks it. The XML
 * cases build a small document with parse() or createElement, call GetTextElement or
 * SetTextElement, and compare the value or the text. The reading cases pin one rule: an absent or
 * empty element leaves the caller's number or bool as it was, while text that does not parse
 * yields false or 0.
 */
#include "Share_Element.h"
#include "xmlHelper.h"

#include <QtTest>

#include <cstring>

// QTest::qExec runs each private slot as a test function; a slot named X_data runs first and
// supplies the rows that X is called once for.
class TestModel : public QObject
{
    Q_OBJECT
private slots:
    void boolText_data();
    void boolText();
    void intText_data();
    void intText();
    void doubleText_data();
    void doubleText();
    void floatWrite_data();
    void floatWrite();
    void noFiniteNumberReadsAsZero_data();
    void noFiniteNumberReadsAsZero();
    void firstDescendantWins();
    void emptyElement();
    void missingElementKeepsValue();
    void setAppendsInOrder();

    void qstring2Char_data();
    void qstring2Char();
    void char2QStringStopsAtSize();
    void equals_data();
    void equals();
    void decToRoman_data();
    void decToRoman();
    void romanToDec_data();
    void romanToDec();
    void romanRoundTrip();
};

namespace {
// Loads xml into the caller's document and hands back its root element, the element that every
// GetTextElement call below searches under.
QDomElement parse(QDomDocument &doc, const QString &xml)
{
    doc.setContent(xml);
    return doc.documentElement();
}
} // namespace

// Only the exact lower-case text "true" reads as true; any other non-empty text, even "True", "1"
// or "yes", reads as false. Rows start from the opposite value, so a read that changed nothing
// would fail them.
void TestModel::boolText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("expected");
    QTest::newRow("true") << "true" << false << true;
    QTest::newRow("false") << "false" << true << false;
    QTest::newRow("True is false") << "True" << true << false;
    QTest::newRow("1 is false") << "1" << true << false;
    QTest::newRow("yes is false") << "yes" << true << false;
    QTest::newRow("empty keeps") << "" << true << true;
}

void TestModel::boolText()
{
    QFETCH(QString, text);
    QFETCH(bool, start);
    QFETCH(bool, expected);
    QDomDocument doc;
    // The row's text goes between the tags without escaping, so rows hold only characters that
    // need none.
    QDomElement root = parse(doc, "<R><b>" + text + "</b></R>");
    bool value = start;
    xmlHelper::GetTextElement(root, "b", value);
    QCOMPARE(value, expected);
}

// Integer text must parse whole: a trailing suffix or a decimal point gives 0 rather than the
// leading digits, and an empty element leaves the 99 that intText starts from.
void TestModel::intText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain") << "42" << 42;
    QTest::newRow("negative") << "-7" << -7;
    QTest::newRow("junk gives 0") << "12abc" << 0;
    QTest::newRow("float text gives 0") << "1.5" << 0;
    QTest::newRow("empty keeps") << "" << 99;
}

void TestModel::intText()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QDomDocument doc;
    QDomElement root = parse(doc, "<R><n>" + text + "</n></R>");
    int value = 99;
    xmlHelper::GetTextElement(root, "n", value);
    QCOMPARE(value, expected);
}

void TestModel::doubleText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("readBack");
    QTest::newRow("ten") << 10.0 << "10" << 10.0;
    QTest::newRow("half") << 0.5 << "0.5" << 0.5;
    QTest::newRow("six digits") << 114.305678 << "114.306" << 114.306;
    QTest::newRow("million and a half") << 1.5e6 << "1.5e+06" << 1.5e6;
    QTest::newRow("hundred-thousandth") << 1e-5 << "1e-05" << 1e-5;
    QTest::newRow("negative") << -0.0001234567 << "-0.000123457" << -0.000123457;
}

void TestModel::doubleText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QFETCH(double, readBack);
    QDomDocument doc;
    QDomElement root = doc.createElement("R");
    doc.appendChild(root);
    xmlHelper::SetTextElement(doc, root, "d", value);
    // firstChildElement shows that the value went into a direct child named d.
    QCOMPARE(root.firstChildElement("d").text(), text);
    double back = 0;
    xmlHelper::GetTextElement(root, "d", back);
    QCOMPARE(back, readBack);
}

// 1.2f is not exactly 1.2, yet it must be written as "1.2" and still read back as the identical
// float.
void TestModel::floatWrite_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("1.2 hides rounding") << 1.2f << "1.2";
    QTest::newRow("12.5") << 12.5f << "12.5";
    QTest::newRow("0.01") << 0.01f << "0.01";
}

// A damaged file must not bring "nan" into a distance or an angle.
void TestModel::noFiniteNumberReadsAsZero_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("asFloat");
    QTest::addColumn<double>("asDouble");
    QTest::newRow("nan") << "nan" << 0.0f << 0.0;
    QTest::newRow("NaN") << "NaN" << 0.0f << 0.0;
    QTest::newRow("inf") << "inf" << 0.0f << 0.0;
    QTest::newRow("-inf") << "-inf" << 0.0f << 0.0;
    // 1e39 overflows a float but fits a double, so only the float read falls to 0; 1e400 overflows
    // both, and infinities and NaN in either spelling read as 0 as well.
    QTest::newRow("beyond float") << "1e39" << 0.0f << 1e39;
    QTest::newRow("beyond double") << "1e400" << 0.0f << 0.0;
    QTest::newRow("junk") << "12abc" << 0.0f << 0.0;
    QTest::newRow("finite is kept") << "-2.5" << -2.5f << -2.5;
}

void TestModel::noFiniteNumberReadsAsZero()
{
    QFETCH(QString, text);
    QFETCH(float, asFloat);
    QFETCH(double, asDouble);
    QDomDocument doc;
    QDomElement root = parse(doc, "<R><v>" + text + "</v></R>");
    // Both targets start at 99, so a read that left them alone fails every row that expects 0.
    float f = 99.0f;
    double d = 99.0;
    xmlHelper::GetTextElement(root, "v", f);
    xmlHelper::GetTextElement(root, "v", d);
    QCOMPARE(f, asFloat);
    QCOMPARE(d, asDouble);
}

void TestModel::floatWrite()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QDomDocument doc;
    // root is never attached to doc here; SetTextElement is expected to work on it all the same.
    QDomElement root = doc.createElement("R");
    xmlHelper::SetTextElement(doc, root, "f", value);
    QCOMPARE(root.firstChildElement("f").text(), text);
    float back = 0;
    xmlHelper::GetTextElement(root, "f", back);
    QCOMPARE(back, value);
}

// The lookup searches all descendants in document order rather than children only, so the nested
// <v> comes first and wins over the direct child.
void TestModel::firstDescendantWins()
{
    QDomDocument doc;
    QDomElement root = parse(doc, "<R><inner><v>deep</v></inner><v>shallow</v></R>");
    QString value;
    xmlHelper::GetTextElement(root, "v", value);
    QCOMPARE(value, QString("deep"));
}

// Each type gets an empty element: numbers and the bool keep their starting values, while the
// QString is overwritten with the empty text.
void TestModel::emptyElement()
{
    QDomDocument doc;
    QDomElement root = parse(doc, "<R><s/><n/><f/><d/><b/></R>");
    QString s = "kept";
    int n = 5;
    float f = 2.5f;
    double d = 3.5;
    bool b = true;
    xmlHelper::GetTextElement(root, "s", s);
    xmlHelper::GetTextElement(root, "n", n);
    xmlHelper::GetTextElement(root, "f", f);
    xmlHelper::GetTextElement(root, "d", d);
    xmlHelper::GetTextElement(root, "b", b);
    QCOMPARE(s, QString()); // a text field takes the empty text
    QCOMPARE(n, 5);
    QCOMPARE(f, 2.5f);
    QCOMPARE(d, 3.5);
    QCOMPARE(b, true);
}

void TestModel::missingElementKeepsValue()
{
    QDomDocument doc;
    QDomElement root = parse(doc, "<R/>");
    QString s = "kept";
    xmlHelper::GetTextElement(root, "s", s);
    QCOMPARE(s, QString("kept"));
}

// Each call appends after the previous child, non-ASCII text is stored as characters and a bool is
// written as "true"; toString(-1) gives the document without indentation or line breaks, so it
// compares as one string.
void TestModel::setAppendsInOrder()
{
    QDomDocument doc;
    QDomElement root = doc.createElement("R");
    doc.appendChild(root);
    xmlHelper::SetTextElement(doc, root, "a", QString::fromUtf8("管道"));
    xmlHelper::SetTextElement(doc, root, "b", true);
    xmlHelper::SetTextElement(doc, root, "c", 12);
    QCOMPARE(doc.toString(-1), QString::fromUtf8("<R><a>管道</a><b>true</b><c>12</c></R>"));
}

// QString2Char copies at most size - 1 characters and zero-fills the rest of the buffer:
// "0123456789" into 4 bytes gives "012" and one zero and returns 3, "ab" gives "ab" and two zeros.
// With size 0 the result is 0.
void TestModel::qstring2Char_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("copied");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("cut to buffer") << "0123456789" << 4 << 3 << QByteArray("012\0", 4);
    QTest::newRow("fits") << "ab" << 4 << 2 << QByteArray("ab\0\0", 4);
    QTest::newRow("empty") << "" << 4 << 0 << QByteArray(4, '\0');
    QTest::newRow("size 0") << "ab" << 0 << 0 << QByteArray();
}

void TestModel::qstring2Char()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    QFETCH(int, copied);
    QFETCH(QByteArray, bytes);
    char buf[8];
    // The buffer starts as 'x' everywhere, so a byte within size that the call leaves unwritten
    // shows up against the expected zeros.
    std::memset(buf, 'x', sizeof buf);
    QCOMPARE(Share_Element::QString2Char(text, buf, size), copied);
    QCOMPARE(QByteArray(buf, size), bytes);
    // A null buffer is refused with 0.
    QCOMPARE(Share_Element::QString2Char(text, nullptr, 4), 0);
}

// Char2QString stops at size bytes or at the first zero byte, whichever comes first, replaces out
// with what it read and returns the count; an array of exactly size bytes with no terminator
// converts whole.
void TestModel::char2QStringStopsAtSize()
{
    const char unterminated[4] = {'a', 'b', 'c', 'd'};
    QString out = "old";
    QCOMPARE(Share_Element::Char2QString(unterminated, 4, out), 4);
    QCOMPARE(out, QString("abcd"));
    const char terminated[] = "ab\0cd";
    QCOMPARE(Share_Element::Char2QString(terminated, 6, out), 2);
    QCOMPARE(out, QString("ab"));
    QCOMPARE(Share_Element::Char2QString(nullptr, 6, out), 0);
}

// Equals uses an absolute tolerance between 1e-5 and 2e-5: 1.000009 counts as equal to 1.0,
// 1.00002 does not.
void TestModel::equals_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("within") << 1.0 << 1.000009 << true;
    QTest::newRow("outside") << 1.0 << 1.00002 << false;
}

void TestModel::equals()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(bool, equal);
    QCOMPARE(Share_Element::Equals(a, b), equal);
}

// Zero and negative numbers give an empty string; subtractive pairs are used (4 is IV, 1994 is
// MCMXCIV), and past 3999 the thousands simply repeat M, so 4000 is MMMM.
void TestModel::decToRoman_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("roman");
    QTest::newRow("0") << 0 << "";
    QTest::newRow("-5") << -5 << "";
    QTest::newRow("4") << 4 << "IV";
    QTest::newRow("1994") << 1994 << "MCMXCIV";
    QTest::newRow("3999") << 3999 << "MMMCMXCIX";
    QTest::newRow("4000") << 4000 << "MMMM";
}

void TestModel::decToRoman()
{
    QFETCH(int, n);
    QFETCH(QString, roman);
    QCOMPARE(Share_Element::DecToRoman(n), roman);
}

// Lower case is accepted, a smaller numeral before a larger one subtracts (XIV is 14, VI is 6),
// and text with any non-numeral character gives 0.
void TestModel::romanToDec_data()
{
    QTest::addColumn<QString>("roman");
    QTest::addColumn<int>("n");
    QTest::newRow("lower case") << "mcmxciv" << 1994;
    QTest::newRow("XIV") << "XIV" << 14;
    QTest::newRow("VI") << "VI" << 6;
    QTest::newRow("not roman") << "A1" << 0;
}

void TestModel::romanToDec()
{
    QFETCH(QString, roman);
    QFETCH(int, n);
    QCOMPARE(Share_Element::RomanToDec(roman), n);
}

// Every n from 1 to 4999 must survive DecToRoman then RomanToDec, which covers the repeated-M
// range above 3999.
void TestModel::romanRoundTrip()
{
    for (int n = 1; n < 5000; ++n)
        QCOMPARE(Share_Element::RomanToDec(Share_Element::DecToRoman(n)), n);
}

QTEST_MAIN(TestModel)
#include "tst_model.moc"
