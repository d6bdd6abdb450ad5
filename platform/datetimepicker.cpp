// A date edit with a drop-down calendar that Tab leaves at once, as a single control.
#include "datetimepicker.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <optional>

namespace {

// A key that types one character and nothing else (Shift and the keypad aside).
std::optional<QChar> typedCharacter(const QKeyEvent& event) {
    const QString text = event.text();
    const bool plain = (event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
    if (!plain || text.size() != 1 || !text.at(0).isPrint()) {
        return std::nullopt;
    }
    return text.at(0);
}

} // namespace

TDateTimePicker::TDateTimePicker(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    // The parts are typed in the order they are shown, whatever the language's direction.
    setLayoutDirection(Qt::LeftToRight);
    useLocaleFormat();
}

QString TDateTimePicker::fourDigitYearFormat(const QString& format) {
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c.category() == QChar::Other_Format) {
            continue;
        }
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char('y')) {
            while (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('y')) {
                ++i;
            }
            result += QLatin1String("yyyy");
            continue;
        }
        result += c;
    }
    return result;
}

void TDateTimePicker::useLocaleFormat() {
    // A two-digit year silently moves a typed date into another century.
    setDisplayFormat(fourDigitYearFormat(locale().dateFormat(QLocale::ShortFormat)));
}

void TDateTimePicker::changeEvent(QEvent* event) {
    QDateEdit::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) {
        useLocaleFormat();
    }
}

void TDateTimePicker::mousePressEvent(QMouseEvent* event) {
    justMoved_ = false;
    QDateEdit::mousePressEvent(event);
}

void TDateTimePicker::focusInEvent(QFocusEvent* event) {
    justMoved_ = false;
    QDateEdit::focusInEvent(event);
}

void TDateTimePicker::keyPressEvent(QKeyEvent* event) {
    const std::optional<QChar> typed = typedCharacter(*event);
    if (typed && !typed->isLetterOrNumber()) {
        // Any separator moves on to the next part, as people type dates, and a separator of
        // several characters moves on once; none leaves the field (Qt's own handling goes
        // through focusNextPrevChild, which here means Tab).
        if (!justMoved_ && currentSectionIndex() + 1 < sectionCount()) {
            QDateEdit::focusNextPrevChild(true);
            justMoved_ = true;
        }
        event->accept();
        return;
    }
    const int before = currentSectionIndex();
    const int digit = typed ? typed->digitValue() : -1;
    const QString shown = digit >= 0 ? locale().toString(digit) : QString();
    if (digit >= 0 && shown != event->text()) {
        // A digit of another script than the field shows (a Latin one on an Arabic keyboard's
        // number row, say) is the same number: typed as the field writes it.
        QKeyEvent same(event->type(), event->key(), event->modifiers(), shown,
                       event->isAutoRepeat(), static_cast<ushort>(event->count()));
        QDateEdit::keyPressEvent(&same);
        event->setAccepted(same.isAccepted());
    } else {
        QDateEdit::keyPressEvent(event);
    }
    justMoved_ = digit >= 0 && currentSectionIndex() > before;
}
