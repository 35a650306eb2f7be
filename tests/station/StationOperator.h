#ifndef STATIONOPERATOR_H
#define STATIONOPERATOR_H

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

class QDialog;
class QWidget;

// Plays the operator at the station's modal windows while a test drives
// the main dialog: every tip, message box, question, file dialog and about
// box that becomes the active modal widget is written down once and
// answered from a script. Other dialogs (merge, settings) go to a handler,
// one step at a time: the handler is called again each time the dialog is
// the active modal window once more, and says whether it took a step (it
// waits, for example, while the dialog works); the step number counts the
// steps taken.
//
// What was seen, in order: "tip:<text>", "info:<text>", "question:<text>",
// "file:<path offered>", "about:<title>|<text>", "dialog:<class>".
class StationOperator : public QObject
{
    Q_OBJECT
public:
    using DialogStep = std::function<bool(QDialog *dialog, int step)>;

    StationOperator();

    // Answers to the question boxes in turn; further questions are declined.
    QList<bool> answers;
    // Paths typed into the file dialogs in turn; an empty one, or a dialog
    // beyond the list, is cancelled.
    QStringList files;
    // For any other modal dialog; without it such a dialog is rejected.
    DialogStep onDialog;
    // Called each time a window becomes the active modal one (the busy box
    // of a loading recording included), before it is answered.
    std::function<void(QWidget *modal)> onShown;

    QStringList Seen() const { return m_seen; }
    // Entries seen that start with the prefix, the prefix taken off.
    QStringList Seen(const QString &prefix) const;
    void Forget() { m_seen.clear(); }

private:
    void Poll();
    void Answer(QWidget *modal);
    void AnswerFileDialog(QDialog *dialog);

    QTimer m_timer;
    QStringList m_seen;
    QPointer<QWidget> m_pending;  // its answer is queued, not given yet
    QPointer<QWidget> m_lastShown;
    QHash<QDialog *, int> m_steps;
};

#endif
