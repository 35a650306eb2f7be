#include "frmMessageBox.h"
#include "ui_frmMessageBox.h"

#include "myHelper.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <functional>

namespace {
// The dimmed screen shows around a panel grown to the screen's edges.
const int kAreaMargin = 12;

// The smallest value in lo … hi for which holds(value) is true, for a test
// that, once true, stays true for larger values; hi + 1 when it never is.
int SmallestHolding(int lo, int hi, const std::function<bool(int)> &holds)
{
    int found = hi + 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (holds(mid)) {
            found = mid;
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    return found;
}
} // namespace

frmMessageBox::frmMessageBox(QWidget *parent)
    : QDialog(parent), ui(new Ui::frmMessageBox)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::close);

    setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
    setWindowOpacity(0.95);
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    myHelper::FormInCenter(ui->widget, QSize(600, 400));
    myHelper::FormInCenter(this, 1.0f, 1.0f);
    m_formPanel = ui->widget->geometry();

    // The text area shows the group box behind it, as the bare label did.
    ui->scrollInfo->viewport()->setAutoFillBackground(false);
    ui->scrollInfoContents->setAutoFillBackground(false);
    // The form's pictures are not among the program's resources: the
    // style's own stand in for them.
    SetStandardIcon(0);
    ui->btnOk->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ui->btnCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
}

frmMessageBox::~frmMessageBox()
{
    delete ui;
}

void frmMessageBox::SetMessage(const QString &msg, int type)
{
    struct Kind {
        const char *title;
        const char *iconStyle;
        bool cancelVisible;
    };
    static const Kind kinds[] = {
        {QT_TR_NOOP("提示"), "border-image: url(:/MsgImage/QUtility/MessageBox/info.png);", false},
        {QT_TR_NOOP("询问"), "border-image: url(:/MsgImage/QUtility/MessageBox/question.png);", true},
        {QT_TR_NOOP("错误"), "border-image: url(:/MsgImage/QUtility/MessageBox/error.png);", false},
    };
    if (type >= 0 && type <= 2) {
        const Kind &kind = kinds[type];
        ui->labIcoMain->setStyleSheet(kind.iconStyle);
        SetStandardIcon(type);
        ui->lab_Title->setText(tr(kind.title));
        ui->btnCancel->setVisible(kind.cancelVisible);
    }
    ui->labInfo->setText(msg);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        FitPanel(screen->availableGeometry());
}

void frmMessageBox::SetStandardIcon(int type)
{
    static const QStyle::StandardPixmap pictures[] = {QStyle::SP_MessageBoxInformation,
                                                      QStyle::SP_MessageBoxQuestion,
                                                      QStyle::SP_MessageBoxCritical};
    ui->labIcoMain->setPixmap(style()->standardIcon(pictures[type]).pixmap(ui->labIcoMain->minimumSize()));
    ui->labIcoMain->setAlignment(Qt::AlignCenter);
}

void frmMessageBox::SetSpacersCollapsed(bool collapsed)
{
    for (QSpacerItem *spacer : {ui->verticalSpacer, ui->verticalSpacer_2}) {
        spacer->changeSize(20, collapsed ? 0 : 40, QSizePolicy::Minimum,
                           collapsed ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    }
}

void frmMessageBox::LayOutPanel()
{
    // A hidden widget gets no resize events, which is when its layout
    // would run: each layout is run here, after the one it sits in.
    for (QWidget *w : {ui->widget, ui->widget_main, static_cast<QWidget *>(ui->groupBox)}) {
        w->layout()->invalidate();
        w->layout()->activate();
    }
}

QSize frmMessageBox::TextArea(const QSize &panel)
{
    ui->widget->resize(panel);
    LayOutPanel();
    // Room is left for a scroll bar: one shown at a size tried before would
    // narrow a text that fits exactly, which then needs another line and
    // keeps the bar.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ui->scrollInfo);
    return ui->scrollInfo->size() - QSize(bar, 0);
}

bool frmMessageBox::TextFits(const QSize &panel)
{
    const QSize area = TextArea(panel);
    return ui->labInfo->minimumSizeHint().width() <= area.width()
           && ui->labInfo->heightForWidth(area.width()) <= area.height();
}

void frmMessageBox::FitPanel(const QRect &available)
{
    ensurePolished();  // the text's font comes with its style sheet
    ui->labInfo->setAlignment(Qt::AlignCenter);
    SetSpacersCollapsed(false);
    const QSize form = m_formPanel.size();
    if (TextFits(form)) {
        ui->widget->setGeometry(m_formPanel);
        LayOutPanel();
        return;
    }
    // A grown panel gives the text the room between it and the buttons.
    SetSpacersCollapsed(true);
    // The area, in the coordinates of the dimmed background the panel lies on.
    const QRect area = available.adjusted(kAreaMargin, kAreaMargin, -kAreaMargin, -kAreaMargin)
                           .translated(-geometry().topLeft());
    const int widest = std::max(form.width(), area.width());
    const int tallest = std::max(form.height(), area.height());
    // Wide enough for the longest word, then as tall as the text needs; a
    // text taller than the area widens the panel instead, and what is then
    // still too large scrolls.
    const int longestWord = ui->labInfo->minimumSizeHint().width();
    int width = SmallestHolding(form.width(), widest,
                                [&](int w) { return TextArea(QSize(w, tallest)).width() >= longestWord; });
    width = SmallestHolding(std::min(width, widest), widest, [&](int w) { return TextFits(QSize(w, tallest)); });
    width = std::min(width, widest);
    const int height =
        std::min(tallest, SmallestHolding(form.height(), tallest, [&](int h) { return TextFits(QSize(width, h)); }));

    // Grown about the form's place, then moved into the area.
    QRect panel(QPoint(), QSize(width, height));
    panel.moveCenter(m_formPanel.center());
    panel.moveLeft(std::max(area.left(), std::min(panel.left(), area.right() + 1 - panel.width())));
    panel.moveTop(std::max(area.top(), std::min(panel.top(), area.bottom() + 1 - panel.height())));
    ui->widget->setGeometry(panel);
    // Lines of a long notice read from their start.
    ui->labInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LayOutPanel();
    ui->scrollInfo->verticalScrollBar()->setValue(0);
    ui->scrollInfo->horizontalScrollBar()->setValue(0);
}

void frmMessageBox::on_btnOk_clicked()
{
    done(1);
    close();
}

void frmMessageBox::paintEvent(QPaintEvent *)
{
    // the dimmed background and the panel are painted by their own widgets
}
