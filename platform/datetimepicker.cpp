// A date edit with a drop-down calendar that Tab leaves at once, as a single control.
#include "datetimepicker.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <utility>

TDateTimePicker::TDateTimePicker(QWidget* parent) : QDateEdit(parent) {
    setCalendarPopup(true);
    useLocaleFormat();
}

QString TDateTimePicker::fourDigitYearFormat(const QString& format) {
    QString result;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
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

void TDateTimePicker::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool plain = (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
    const bool separator =
        plain && text.size() == 1 && text.at(0).isPrint() && !text.at(0).isLetterOrNumber();
    if (separator) {
        // Any separator key moves on to the next part, as people type dates; none leaves the
        // field (Qt's own handling goes through focusNextPrevChild, which here means Tab).
        if (!std::exchange(movedByDigits_, false) && currentSectionIndex() + 1 < sectionCount()) {
            QDateEdit::focusNextPrevChild(true);
        }
        event->accept();
        return;
    }
    const int before = currentSectionIndex();
    QDateEdit::keyPressEvent(event);
    movedByDigits_ =
        plain && text.size() == 1 && text.at(0).isDigit() && currentSectionIndex() > before;
}
