// The default error box: caption, critical icon, one OK button, never larger than the screen.
#include "errorbox.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <algorithm>
#include <limits>

namespace {
// Room left for a window manager's frame and title bar around the box.
constexpr int frameAllowance = 48;
// What the box adds around its text: icon, margins, spacing, the OK button's row.
constexpr int chromeWidth = 120;
constexpr int chromeHeight = 100;
// Widest text column of a box whose text scrolls; Qt's own message boxes wrap at about 500 px.
constexpr int paneWidth = 560;

QLabel* textLabel(const QMessageBox* box) {
    return box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
}
} // namespace

TErrorBox::TErrorBox(const QString& caption, const QString& text, QWidget* parent)
    : QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent) {
    setWindowModality(Qt::ApplicationModal);
    setTextFormat(Qt::PlainText);
    setDefaultButton(QMessageBox::Ok);
}

bool TErrorBox::fitsAsLabel(const QRect& area) const {
    const QLabel* const label = textLabel(this);
    if (label == nullptr) {
        return true;
    }
    // Qt's box wraps its label at word boundaries from about half the screen's width and widens
    // for a longer word; past the screen it would be cut or pushed off it.
    const int widest = std::max(1, area.width() - 2 * frameAllowance - chromeWidth);
    const int column = std::min(widest, std::max(1, std::min(area.width() / 2, 500)));
    const QFontMetrics metrics(label->font());
    const QRect wrapped = metrics.boundingRect(
        QRect(0, 0, column, std::numeric_limits<int>::max() / 2), Qt::TextWordWrap, text());
    return wrapped.width() <= widest &&
           wrapped.height() <= area.height() - 2 * frameAllowance - chromeHeight;
}

void TErrorBox::showTextInPane(const QRect& area) {
    QLabel* const label = textLabel(this);
    if (label == nullptr || layout() == nullptr) {
        return;
    }
    pane_ = new QPlainTextEdit(this);
    pane_->setObjectName(QStringLiteral("ErrorText"));
    pane_->setReadOnly(true);
    pane_->setFrameShape(QFrame::NoFrame);
    pane_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    pane_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pane_->setFont(label->font());
    // Drawn on the box's face like the label it stands for.
    QPalette palette = pane_->palette();
    palette.setBrush(QPalette::Base, palette.brush(QPalette::Window));
    pane_->setPalette(palette);
    pane_->setPlainText(text());
    pane_->setAccessibleName(windowTitle());

    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, pane_);
    const int width =
        std::max(160, std::min(paneWidth, area.width() - 2 * frameAllowance - chromeWidth));
    const int margins = 2 * static_cast<int>(pane_->document()->documentMargin()) + 2;
    const QFontMetrics metrics(pane_->font());
    const int textHeight = metrics
                               .boundingRect(QRect(0, 0, width - scrollBar - margins,
                                                   std::numeric_limits<int>::max() / 2),
                                             Qt::TextWordWrap | Qt::TextWrapAnywhere, text())
                               .height() +
                           margins;
    const int height =
        std::max(metrics.lineSpacing() * 3,
                 std::min(textHeight, area.height() - 2 * frameAllowance - chromeHeight));
    pane_->setFixedSize(width, height);

    delete layout()->replaceWidget(label, pane_);
    label->hide();
    // Made during the box's own showing, after its children were shown.
    pane_->show();
    if (QAbstractButton* const ok = button(QMessageBox::Ok)) {
        ok->setFocus();
    }
}

void TErrorBox::showEvent(QShowEvent* event) {
    const QRect area = screen() != nullptr ? screen()->availableGeometry() : QRect();
    if (pane_ == nullptr && area.isValid() && !fitsAsLabel(area)) {
        showTextInPane(area);
    }
    QMessageBox::showEvent(event);
    if (pane_ != nullptr && area.isValid()) {
        move(area.x() + std::max(0, (area.width() - width()) / 2),
             area.y() + std::max(0, (area.height() - height()) / 2));
    }
}
