#ifndef MODALANSWERER_H
#define MODALANSWERER_H

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

// Plays the operator at the program's modal boxes while a test drives a
// window: every tip, message box and file dialog that becomes the active
// modal widget is written down once and answered from a script. Any other
// modal widget (the window under test run with exec) is left alone.
//
// What was seen, in order: "tip:<text>", "info:<text>", "question:<text>",
// "file:<folder offered>".
class ModalAnswerer : public QObject
{
    Q_OBJECT
public:
    ModalAnswerer();

    // Answers to the question boxes in turn; questions beyond them are
    // declined.
    void AnswerQuestions(const QList<bool> &answers);
    // Files chosen in the file dialogs in turn; an empty name, or a dialog
    // beyond the list, is cancelled.
    void ChooseFiles(const QStringList &paths);
    // Called with the seen entry whenever a box appears, before it is
    // answered.
    void OnSeen(std::function<void(const QString &)> observer);

    QStringList Seen() const { return m_Seen; }

private:
    void Poll();
    bool Answer(QWidget *modal);

    QTimer m_Timer;
    QStringList m_Seen;
    QList<bool> m_Answers;
    QStringList m_Files;
    std::function<void(const QString &)> m_Observer;
};

#endif // MODALANSWERER_H
