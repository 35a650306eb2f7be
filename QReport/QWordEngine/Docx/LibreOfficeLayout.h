#ifndef LIBREOFFICELAYOUT_H
#define LIBREOFFICELAYOUT_H

#include <QString>
#include <QVector>

struct LayoutHeading
{
    int level = 0; // 1 for the first outline level
    QString text;
    int page = 0;
};

struct LayoutResult
{
    int pages = 0;
    QVector<LayoutHeading> headings;
};

// One layout pass of LibreOffice Writer, headless, over a saved document:
// the page count and the page of every heading, with the indexes updated
// first. The office runs with a profile folder of its own (so an office the
// user has open never takes the request) and has ended when this returns.
class LibreOfficeLayout
{
public:
    static bool measure(const QString &documentPath, LayoutResult &result, QString *error);
    // The office program: $ARDVANE_SOFFICE, else "soffice" on the PATH;
    // empty when there is none.
    static QString officeProgram();
    // Whether a pass can run at all (the office and the interpreter that
    // drives it are there); the reason in error when not. Asked before a
    // copy of the document is saved for a pass.
    static bool available(QString *error);

    // The whole pass may take this long before the office is stopped.
    static const int kTimeoutMs = 90000;
};

#endif
