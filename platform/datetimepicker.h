// A date edit with a drop-down calendar that Tab leaves at once, as a single control.
#pragma once

#include <QDateEdit>

class TDateTimePicker : public QDateEdit {
    Q_OBJECT

public:
    explicit TDateTimePicker(QWidget* parent = nullptr);

    // The locale's short-date order and separators with a four-digit year: "dd.MM.yy" ->
    // "dd.MM.yyyy". Quoted literal text is kept as it is; the invisible marks that set the
    // direction of right-to-left text are left out, so the parts read left to right.
    static QString fourDigitYearFormat(const QString& format);

protected:
    // QDateTimeEdit moves between its day, month and year on Tab; here Tab moves to the next
    // control and the arrow keys or a separator choose the part.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void useLocaleFormat();

    // The last key moved on to the next part, by a separator or by filling a part: the rest of
    // a separator typed now ("." then " " in "2019. 7. 14") belongs to that move.
    bool justMoved_ = false;
};
