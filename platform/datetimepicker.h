// A date edit with a drop-down calendar that Tab leaves at once, as a single control.
#pragma once

#include <QDateEdit>

class TDateTimePicker : public QDateEdit {
    Q_OBJECT

public:
    explicit TDateTimePicker(QWidget* parent = nullptr) : QDateEdit(parent) {
        setCalendarPopup(true);
    }

protected:
    // QDateTimeEdit moves between its day, month and year on Tab; here Tab moves to the next
    // control and the arrow keys choose the part.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};
