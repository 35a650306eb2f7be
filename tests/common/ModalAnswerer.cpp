#include "ModalAnswerer.h"

#include "TipView.h"
#include "frmMessageBox.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const int kPollMs = 20;
}

ModalAnswerer::ModalAnswerer()
{
    m_Timer.setInterval(kPollMs);
    connect(&m_Timer, &QTimer::timeout, this, &ModalAnswerer::Poll);
    m_Timer.start();
}

void ModalAnswerer::AnswerQuestions(const QList<bool> &answers)
{
    m_Answers = answers;
}

void ModalAnswerer::ChooseFiles(const QStringList &paths)
{
    m_Files = paths;
}

void ModalAnswerer::OnSeen(std::function<void(const QString &)> observer)
{
    m_Observer = std::move(observer);
}

void ModalAnswerer::Poll()
{
    // Answering may start the next step of the window under test, which
    // may run nested event loops; this poll must not run inside itself.
    m_Timer.stop();
    if (QWidget *modal = QApplication::activeModalWidget())
        Answer(modal);
    m_Timer.start();
}

bool ModalAnswerer::Answer(QWidget *modal)
{
    QString seen;
    std::function<void()> answer;
    if (auto *tip = qobject_cast<TipView *>(modal)) {
        seen = "tip:" + tip->title();
        // Closed at once instead of after its time: the test need not wait.
        answer = [tip] { tip->TimeOut(); };
    } else if (auto *box = qobject_cast<frmMessageBox *>(modal)) {
        const auto *title = box->findChild<QLabel *>("lab_Title");
        const bool question = title && title->text() == QStringLiteral("询问");
        seen = (question ? "question:" : "info:") + box->findChild<QLabel *>("labInfo")->text();
        const bool yes = !question || (!m_Answers.isEmpty() && m_Answers.takeFirst());
        auto *button = box->findChild<QPushButton *>(yes ? "btnOk" : "btnCancel");
        answer = [button] { button->click(); };
    } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
        seen = "file:" + dialog->directory().absolutePath();
        const QString path = m_Files.isEmpty() ? QString() : m_Files.takeFirst();
        answer = [dialog, path] {
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            // Typed into the name field as the operator does: selectFile
            // leaves that field alone once it has the keyboard focus.
            dialog->setDirectory(QFileInfo(path).absolutePath());
            dialog->findChild<QLineEdit *>("fileNameEdit")->setText(QFileInfo(path).fileName());
            // What the dialog's own accept button does.
            QMetaObject::invokeMethod(dialog, "accept");
        };
    } else {
        return false;
    }
    m_Seen << seen;
    if (m_Observer)
        m_Observer(seen);
    answer();
    return true;
}
