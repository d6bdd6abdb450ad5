// The default error box: caption, critical icon, one OK button, never larger than the screen.
#include "errorbox.h"

#include <QAbstractButton>
#include <QApplication>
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

QString longestWord(const QString& text) {
    qsizetype bestStart = 0, bestLength = 0, start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text.at(i).isSpace()) {
            if (i - start > bestLength) {
                bestStart = start;
                bestLength = i - start;
            }
            start = i + 1;
        }
    }
    return text.mid(bestStart, bestLength);
}

QLabel* textLabel(const QMessageBox* box) {
    return box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
}
} // namespace

TErrorBox::TErrorBox(const QString& caption, const QString& text, QWidget* parent)
    : QMessageBox(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent) {
    setWindowModality(Qt::ApplicationModal);
    setTextFormat(Qt::PlainText);
    setDefaultButton(QMessageBox::Ok);
    // Decided before the first showing, so that a long text is never measured as a label.
    const QWidget* const active = QApplication::activeWindow();
    const QScreen* const screen =
        active != nullptr ? active->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr && !fitsAsLabel(screen->availableGeometry())) {
        showTextInPane(screen->availableGeometry());
    }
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
    // Lines the wrapped text takes, from its whole advance (measuring the wrapping itself takes
    // long on a 100 000-character text), one more for what wrapping at words leaves unused.
    const qint64 column = std::max(1, width - scrollBar - margins);
    const qint64 lines =
        metrics.horizontalAdvance(text()) / column + text().count(QLatin1Char('\n')) + 2;
    const int textHeight = static_cast<int>(
        std::min<qint64>(lines * metrics.lineSpacing() + margins, std::numeric_limits<int>::max()));
    const int height =
        std::max(metrics.lineSpacing() * 3,
                 std::min(textHeight, area.height() - 2 * frameAllowance - chromeHeight));
    pane_->setFixedSize(width, height);
    // A word wider than the pane is cut anyway; wrapping the whole text anywhere at once spares
    // a search for word boundaries on every line, which takes seconds on a 100 000-character word.
    if (metrics.horizontalAdvance(longestWord(text())) > column) {
        pane_->setWordWrapMode(QTextOption::WrapAnywhere);
    }

    delete layout()->replaceWidget(label, pane_);
    label->hide();
    if (QAbstractButton* const ok = button(QMessageBox::Ok)) {
        ok->setFocus();
    }
}

void TErrorBox::showEvent(QShowEvent* event) {
    QMessageBox::showEvent(event);
    const QRect area = screen() != nullptr ? screen()->availableGeometry() : QRect();
    if (pane_ != nullptr && area.isValid()) {
        move(area.x() + std::max(0, (area.width() - width()) / 2),
             area.y() + std::max(0, (area.height() - height()) / 2));
    }
}
