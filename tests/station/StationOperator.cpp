#include "StationOperator.h"

#include "TipView.h"
#include "frmMessageBox.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

StationOperator::StationOperator()
{
    connect(&m_timer, &QTimer::timeout, this, &StationOperator::Poll);
    m_timer.start(10);
}

QStringList StationOperator::Seen(const QString &prefix) const
{
    QStringList found;
    for (const QString &entry : m_seen)
        if (entry.startsWith(prefix))
            found << entry.mid(prefix.size());
    return found;
}

// Answers are given from the event loop, never inside this poll: an answer
// may open the next modal window, which must find the poll free.
void StationOperator::Poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal == m_pending)
        return;
    if (onShown && modal != m_lastShown) {
        m_lastShown = modal;
        onShown(modal);
    }
    // The busy box of a loading recording waits for the loader alone.
    if (modal->inherits("WaitView"))
        return;
    m_pending = modal;
    // A tip closes itself after a moment: its text is taken now, since a
    // GUI thread held up by drawing may let its timer run out before the
    // answer below.
    if (auto *tip = qobject_cast<TipView *>(modal))
        m_seen << QStringLiteral("tip:") + tip->title();
    QPointer<QWidget> target(modal);
    QTimer::singleShot(0, this, [this, target] {
        m_pending = nullptr;
        if (target && target->isVisible())
            Answer(target);
    });
}

void StationOperator::Answer(QWidget *modal)
{
    if (auto *tip = qobject_cast<TipView *>(modal)) {
        tip->accept();
    } else if (auto *box = qobject_cast<frmMessageBox *>(modal)) {
        const QString text = box->findChild<QLabel *>(QStringLiteral("labInfo"))->text();
        const bool question = box->findChild<QPushButton *>(QStringLiteral("btnCancel"))->isVisible();
        bool yes = true;
        if (question) {
            m_seen << QStringLiteral("question:") + text;
            yes = !answers.isEmpty() && answers.takeFirst();
        } else {
            m_seen << QStringLiteral("info:") + text;
        }
        box->findChild<QPushButton *>(yes ? QStringLiteral("btnOk") : QStringLiteral("btnCancel"))->click();
    } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
        AnswerFileDialog(dialog);
    } else if (auto *about = qobject_cast<QMessageBox *>(modal)) {
        m_seen << QStringLiteral("about:") + about->windowTitle() + QLatin1Char('|') + about->text();
        about->accept();
    } else if (auto *other = qobject_cast<QDialog *>(modal)) {
        const int step = m_steps.value(other, 0);
        if (!m_steps.contains(other)) {
            m_steps.insert(other, 0);
            m_seen << QStringLiteral("dialog:") + QString::fromLatin1(other->metaObject()->className());
            // The next dialog on the stack may take this one's address.
            connect(other, &QObject::destroyed, this, [this, other] { m_steps.remove(other); });
        }
        if (!onDialog)
            other->reject();
        else if (onDialog(other, step))
            m_steps[other] = step + 1;
    }
}

// The path is typed into the name field, as the operator types it.
void StationOperator::AnswerFileDialog(QDialog *dialog)
{
    auto *files = qobject_cast<QFileDialog *>(dialog);
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    const QString offered = name && !name->text().isEmpty()
                                ? files->directory().absoluteFilePath(name->text())
                                : files->directory().absolutePath();
    m_seen << QStringLiteral("file:") + offered;
    const QString path = this->files.isEmpty() ? QString() : this->files.takeFirst();
    if (path.isEmpty() || !name) {
        dialog->reject();
        return;
    }
    name->setText(path);
    dialog->accept();
}
