#ifndef TYPETEXT_H
#define TYPETEXT_H

// Typing into an editor as the operator does, for the window tests.
#include <QApplication>
#include <QInputMethodEvent>
#include <QString>
#include <QWidget>
#include <QtTest>

// Latin text by keys, the rest committed by the input method, as a Chinese
// IME delivers it (QTest's key clicks take Latin-1 only).
inline void TypeText(QWidget *editor, const QString &text)
{
    QString latin;
    auto flushLatin = [&] {
        QTest::keyClicks(editor, latin);
        latin.clear();
    };
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            latin += c;
            continue;
        }
        flushLatin();
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(editor, &commit);
    }
    flushLatin();
}

#endif
