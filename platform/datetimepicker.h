// A date edit with a drop-down calendar that Tab leaves at once, as a single control.
#pragma once

#include <QDateEdit>

class TDateTimePicker : public QDateEdit {
    Q_OBJECT

public:
    explicit TDateTimePicker(QWidget* parent = nullptr);

    // The locale's short-date order and separators with a four-digit year: "dd.MM.yy" ->
    // "dd.MM.yyyy". Quoted literal text is kept as it is.
    static QString fourDigitYearFormat(const QString& format);

protected:
    // QDateTimeEdit moves between its day, month and year on Tab; here Tab moves to the next
    // control and the arrow keys or a separator choose the part.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void useLocaleFormat();

    // The last key filled a part and moved to the next one: a separator typed now is the one
    // the user meant after that part, not a request to skip another.
    bool movedByDigits_ = false;
};
